// The waiting dialog of Wait images: a line of text, the countdown to the
// scheduled time and an Abort button. The countdown ends it with OK when the
// time has come; Abort or Esc end it with cancel.
#pragma once

#include <string_view>

#include "app/dialogs/countdown_view.h"
#include "app/shell/date_arithmetic.h"
#include "platform/tv/dialog.h"

namespace orvex {

inline constexpr char kWaitingText[] = "\x03Waiting for the next image ...";

class WaitDialog : public tv::Dialog {
 public:
  // Bounds on the whole screen: the application holds it, not the desktop.
  WaitDialog(const TimeStamp& target, std::string_view text);

  CountdownView* countdown = nullptr;
};

}  // namespace orvex
