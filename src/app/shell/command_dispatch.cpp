/*
 * Maps a command number to the call that carries it out and reports whether there was one. The
 * call returns before true does, so FaxApplication::HandleEvent clears the event only after the
 * work is done. The settings dialogs share the one TheSettings record.
 */
#include "app/shell/command_dispatch.h"

#include "app/dialogs/about_box.h"
#include "app/dialogs/dos_shell.h"
#include "app/dialogs/file_commands.h"
#include "app/dialogs/hardware_dialog.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/dialogs/receiver_dialog.h"
#include "app/dialogs/schedule_dialog.h"
#include "app/dialogs/schedule_wait.h"
#include "app/dialogs/set_clock.h"
#include "app/shell/command_numbers.h"
#include "app/shell/fax_application.h"
#include "app/shell/picture_command_runner.h"
#include "app/shell/show_image_menu_command.h"
#include "capture/receiver_commands.h"
#include "settings/settings_state.h"

namespace orvex {

bool DispatchCommand(FaxApplication& app, tv::Command command) {
  switch (command) {
    case cmAbout:
      AboutBox(app);
      return true;
    case cmDeleteFile:
      DeleteFileCommand(app);
      return true;
    case cmChangeDir:
      ChangeDirCommand(app);
      return true;
    case cmDosShell:
      DosShellCommand(app);
      return true;
    case cmCapture:
      // Capture, calibration and free show share this runner and the same result table; they
      // differ only in the entry point handed over.
      RunReceiverCommand(app, ResultTable::kReceiverCommand, &CaptureCommand);
      return true;
    case cmShowImage:
      ShowImageCommand(app);
      return true;
    case cmSetSchedule:
      SetScheduleCommand(app, app.schedule());
      return true;
    case cmCalibration:
      RunReceiverCommand(app, ResultTable::kReceiverCommand, &CalibrateCommand);
      return true;
    case cmWaitImages:
      // The capture routine is passed in as a function, so the waiting code is not tied to it by
      // name.
      WaitForScheduledImages(app, &ScheduledCapture);
      return true;
    case cmFreeShow:
      RunReceiverCommand(app, ResultTable::kReceiverCommand, &FreeShowCommand);
      return true;
    case cmSetClock:
      SetClockCommand(app);
      return true;
    case cmHardware:
      ExecuteHardwareDialog(app, TheSettings);
      return true;
    case cmReceiver:
      ExecuteReceiverSettings(app, TheSettings, app.auto_memory.receiver_auto);
      return true;
    case cmPreferences:
      ExecutePreferencesDialog(app, TheSettings);
      return true;
    // Anything without a case, such as cmInsertEntry (130) from the schedule's status line,
    // returns false and its event stays uncleared.
    default:
      return false;
  }
}

}  // namespace orvex
