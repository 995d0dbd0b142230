#include "app/dialogs/set_clock.h"

#include <span>
#include <string>

#include "app/dialogs/date_refusal.h"
#include "app/dialogs/time_date_dialog.h"
#include "app/shell/command_numbers.h"
#include "app/shell/fax_application.h"
#include "platform/dos/dos_clock.h"
#include "platform/tv/message_box.h"

namespace orvex {
namespace {

// The framework's control character that centres a message's lines.
constexpr char kCentre = '\x03';

// Why DOS refuses the date, which it does without a word.
std::string Refusal(const TimeDateRecord& record) {
  std::string why = YearRefusal(record.year, dos::kFirstDosYear, dos::kLastDosYear);
  if (why.empty()) why = DayRefusal(record.year, record.month, record.day);
  return why;
}

}  // namespace

void SetClockCommand(FaxApplication& app) {
  std::unique_ptr<TimeDateDialog> dialog = app.ValidView(
      std::make_unique<TimeDateDialog>(tv::Rect(25, 8, 55, 16), "Set clock", hcSetClockDialog));
  if (!dialog || app.desktop == nullptr) return;
  if (app.desktop->ExecView(dialog) != tv::cmOK) return;
  TimeDateRecord record;
  dialog->GetData(std::as_writable_bytes(std::span(&record, 1)));
  // A date DOS cannot hold is refused; the time is set all the same, and
  // the operator is told why the date stayed.
  const bool date_set = dos::SetDate({record.year, record.month, record.day});
  dos::SetTime({record.hour, record.minute, 0, 0});
  if (!date_set)
    tv::MessageBox(std::string(1, kCentre) + "The clock keeps its date: " + Refusal(record) + ".",
                   tv::mfError | tv::mfOKButton);
}

}  // namespace orvex
