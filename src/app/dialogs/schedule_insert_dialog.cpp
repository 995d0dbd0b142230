/*
 * Adds a year check to the clock dialog's validation. The inherited checks run first, so on OK the
 * year is taken only from a date that has parsed.
 */
#include "app/dialogs/schedule_insert_dialog.h"

#include <string>

#include "app/dialogs/date_refusal.h"
#include "app/shell/command_numbers.h"
#include "app/shell/packed_date_time.h"
#include "platform/tv/message_box.h"

namespace orvex {
namespace {

const tv::Rect kBounds(25, 8, 55, 16);
constexpr char kCentre = '\x03';

}  // namespace

ScheduleInsertDialog::ScheduleInsertDialog() : TimeDateDialog(kBounds, "Insert", hcInsertDialog) {}

bool ScheduleInsertDialog::Valid(tv::Command command) {
  if (!TimeDateDialog::Valid(command)) return false;
  // A newly made dialog is asked with cmValid while its lines are still empty, and Cancel must
  // work whatever was typed.
  if (command == tv::cmValid || command == tv::cmCancel) return true;
  TimeDateRecord record;
  GetData(std::as_writable_bytes(std::span(&record, 1)));
  if (PackedYearFits(record.year)) return true;
  // Packed, such a year would stand for another time altogether.
  tv::MessageBox(std::string(1, kCentre) + "The schedule keeps no such time: " +
                     YearRefusal(record.year, kFirstPackedYear, kLastPackedYear) + ".",
                 tv::mfError | tv::mfOKButton);
  // The date line is found by its type, since the constructor keeps no pointer to it.
  for (const auto& view : children()) {
    if (auto* date = dynamic_cast<DateInputLine*>(view.get())) date->Select();
  }
  return false;
}

}  // namespace orvex
