#include "app/dialogs/schedule_wait.h"

#include <memory>
#include <optional>
#include <vector>

#include "app/dialogs/wait_dialog.h"
#include "app/shell/fax_application.h"
#include "app/shell/picture_command_runner.h"
#include "app/shell/schedule.h"
#include "files/files_state.h"
#include "platform/tv/desktop.h"
#include "platform/tv/message_box.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr std::uint16_t kStartToneDisabled = 0;

// The waiting dialog over the application (not the desktop) while it runs,
// with the application's reference set meanwhile so that the idle hook
// drives its countdown.
tv::Command WaitFor(FaxApplication& app, const ScheduleEntry& entry) {
  auto dialog =
      app.ValidView(std::make_unique<WaitDialog>(ToTimeStamp(EntryDateTime(entry)), kWaitingText));
  if (!dialog) return tv::cmCancel;
  WaitDialog* waiting = app.Insert(std::move(dialog));
  app.wait_dialog = waiting;
  const tv::Command result = app.desktop->ExecView(*waiting);
  app.wait_dialog = nullptr;
  app.Remove(waiting);
  return result;
}

}  // namespace

void WaitForScheduledImages(FaxApplication& app, const std::function<std::uint16_t()>& capture) {
  Schedule& schedule = app.schedule();
  std::optional<ScheduleEntry> entry = NextDueEntry(schedule);
  if (!entry) {
    tv::MessageBox(kScheduleEmptyText, tv::mfWarning | tv::mfOKButton);
    return;
  }
  // The pictures saved are told once the wait ends, however it ends: a
  // message between two captures would hold up the next one.
  std::vector<PictureSave> saves;
  while (entry) {
    // Asked again before every entry: without the start tone the capture
    // begins with whatever is on the air at the scheduled time.
    if (TheSettings.StartToneIndex == kStartToneDisabled &&
        tv::MessageBox(kStartDetectionDisabledText, tv::mfConfirmation | tv::mfOKCancel) !=
            tv::cmOK)
      break;
    if (WaitFor(app, *entry) == tv::cmCancel) break;
    const std::uint16_t result = RunReceiverCommand(app, ResultTable::kScheduledCapture, capture);
    saves.insert(saves.end(), PictureSaves.begin(), PictureSaves.end());
    if (result != 0) break;
    if (const auto index = schedule.IndexOf(*entry)) schedule.FreeAt(*index);
    entry = NextDueEntry(schedule);
  }
  ReportSaved(saves);
}

}  // namespace orvex
