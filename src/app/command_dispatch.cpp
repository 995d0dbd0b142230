/*
 * Carries out the application's own menu commands. The three receiver commands share
 * RunReceiverCommand and one result table, differing in the function passed. True means the
 * command was handled here; false leaves an unknown one to the caller.
 */
#include "app/command_dispatch.h"

#include "app/about_box.h"
#include "app/fax_application.h"
#include "app/graphics_command.h"
#include "app/set_clock.h"
#include "app/shell_commands.h"
#include "capture/receiver_commands.h"

namespace orvex {

bool DispatchCommand(FaxApplication& app, tv::Command command) {
  switch (command) {
    case cmAbout:
      AboutBox(app);
      return true;
    case cmCapture:
      RunReceiverCommand(app, ResultTable::kReceiverCommand, &CaptureCommand);
      return true;
    case cmCalibration:
      RunReceiverCommand(app, ResultTable::kReceiverCommand, &CalibrateCommand);
      return true;
    case cmFreeShow:
      RunReceiverCommand(app, ResultTable::kReceiverCommand, &FreeShowCommand);
      return true;
    case cmSetClock:
      SetClockCommand(app);
      return true;
    default:
      return false;
  }
}

}  // namespace orvex
