// The station's main flow once the machine is built, its display driver
// registered, the receiver's first values set and the printer channel open:
// the schedule (empty, or the station's schedule file's times for today
// and tomorrow), the application (which ends the program with exit
// code 1 when no supported graphics card is present, before the settings
// are read), the settings file read, the event loop until the quit command
// (Alt-X, or a hang-up or termination signal), the settings file written
// and the terminal given back. Returns the exit code: 0, or 1 without a
// card or without a terminal to run in (a message says which; the settings
// are neither read nor written). The station's stop (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGUSR1, Ctrl+C typed at the text screens, the terminal
// hanging up) ends it as Alt-X does; while a picture command has the screen
// it first ends the command as Esc does, keeping a picture being received
// (saved as "S" saves it; a line on standard error names it afterwards).
//
// A settings file that cannot be written is reported on standard error once
// the terminal is restored, with its I/O code; the exit code stays 0. What
// went wrong at the start (a settings file refused, a buffer path refused,
// another station holding the station directory's lock, which then keeps
// this one from writing the settings) is shown in one warning box before
// the first key.
#pragma once

#include <vector>

#include "app/shell/date_arithmetic.h"
#include "platform/receiver/wiring/station_wiring.h"

namespace orvex {

class Station;

inline constexpr int kExitNoTerminal = 1;

// `scheduled`: the times Set schedule holds at the start (the station's
// schedule file's for today and tomorrow); the rest is the operator's.
int RunShell(Station& station, const receiver::StationWiring& wiring,
             const std::vector<DateTime>& scheduled = {});

}  // namespace orvex
