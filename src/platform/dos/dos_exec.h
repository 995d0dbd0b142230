// Running another program, as DOS's program execution does for a command
// interpreter: in the same terminal, with the program's standard input,
// output and error, waited for until it ends. Meanwhile the terminal's
// interrupt and quit keys are the child's alone, so Ctrl+C in the child does
// not end the station; afterwards the terminal is the station's again (its
// foreground process group and modes), however the child ended.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::dos {

// Runs `program` (a path, or a name looked up in PATH) with no arguments and
// waits for it. Returns 0 once it has run (whatever its exit status), or the
// run time's code for why it could not be started (2 not found, 5 access
// denied, 8 not enough memory, ...).
std::uint16_t Exec(const std::string& program);

}  // namespace orvex::dos
