// The dispatch of the station's menu commands (100 to 118) to what carries
// them out: a dialog of the shell, or a picture command's entry point in the
// pattern of picture_command_runner.h. One switch, one case a command; a command
// without a case is not the station's to clear.
#pragma once

#include "platform/tv/commands.h"

namespace orvex {

class FaxApplication;

// True when `command` was carried out.
bool DispatchCommand(FaxApplication& app, tv::Command command);

}  // namespace orvex
