// The schedule's "Insert": the clock dialog with the title "Insert" and the
// help contexts from 1200 on, which besides the clock dialog's own checks
// refuses a year the packed reception time cannot hold (before 1980 or
// after 2107): OK then says so and keeps the dialog open on the date line.
#pragma once

#include "app/dialogs/time_date_dialog.h"

namespace orvex {

class ScheduleInsertDialog : public TimeDateDialog {
 public:
  ScheduleInsertDialog();
  bool Valid(tv::Command command) override;
};

}  // namespace orvex
