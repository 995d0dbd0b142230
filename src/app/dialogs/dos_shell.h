// "DOS shell": the operator's own command interpreter in the station's
// terminal, until it ends (EXIT); then the whole text screen again.
#pragma once

#include <string>

#include "platform/tv/program.h"

namespace orvex {

inline constexpr char kDosShellText[] = "Type EXIT to return to FAX program...";

// The interpreter to run: COMSPEC when set, else SHELL, else /bin/sh.
std::string CommandInterpreter();

// Leaves the text interface, shows kDosShellText (no line end), runs the
// interpreter and waits for it, comes back and redraws the application. An
// interpreter that cannot be started simply comes back.
void DosShellCommand(tv::Program& app);

}  // namespace orvex
