// "DOS shell": the operator's own command interpreter in the station's
// terminal, until it ends (EXIT; exit in a Unix shell); then the whole text
// screen again.
#pragma once

#include <string>
#include <string_view>

#include "platform/tv/program.h"

namespace orvex {

inline constexpr char kDosShellText[] = "Type EXIT to return to FAX program...";
// The same for the Unix shells, whose commands are case-sensitive: EXIT is
// no command there, exit ends every one of them.
inline constexpr char kUnixShellText[] = "Type exit to return to FAX program...";

// The interpreter to run: COMSPEC when set, else SHELL, else /bin/sh.
std::string CommandInterpreter();

// What the shell says before `interpreter` runs: kUnixShellText when its
// file name is that of a Unix shell (sh, bash, dash, zsh, ksh, csh, fish,
// ...), kDosShellText for anything else.
std::string_view DosShellText(std::string_view interpreter);

// Leaves the text interface, shows DosShellText (no line end), runs the
// interpreter and waits for it, comes back and redraws the application. An
// interpreter that cannot be started simply comes back.
void DosShellCommand(tv::Program& app);

}  // namespace orvex
