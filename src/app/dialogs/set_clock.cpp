#include "app/dialogs/set_clock.h"

#include <span>

#include "app/dialogs/time_date_dialog.h"
#include "app/shell/command_numbers.h"
#include "app/shell/fax_application.h"
#include "platform/dos/dos_clock.h"

namespace orvex {

void SetClockCommand(FaxApplication& app) {
  std::unique_ptr<TimeDateDialog> dialog = app.ValidView(
      std::make_unique<TimeDateDialog>(tv::Rect(25, 8, 55, 16), "Set clock", hcSetClockDialog));
  if (!dialog || app.desktop == nullptr) return;
  if (app.desktop->ExecView(dialog) != tv::cmOK) return;
  TimeDateRecord record;
  dialog->GetData(std::as_writable_bytes(std::span(&record, 1)));
  // DOS refuses a date it cannot hold and says nothing; the time goes on.
  dos::SetDate({record.year, record.month, record.day});
  dos::SetTime({record.hour, record.minute, 0, 0});
}

}  // namespace orvex
