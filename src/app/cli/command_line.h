// The program's command line: the station itself, and the subcommands for
// scripts (decode, convert, transmit).
#pragma once

namespace orvex {

// Returns the process exit code: 0 success, 1 failure, 2 bad usage. An
// exception nothing else caught ends it with a message on standard error
// and 1.
int RunCommandLine(int argc, char** argv);

}  // namespace orvex
