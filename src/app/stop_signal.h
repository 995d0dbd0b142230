// Asking a decode or a picture command to stop from outside: Ctrl+C
// (SIGINT) and SIGTERM, as a person at the terminal, `timeout` or a cron job
// sends them, and for the station also SIGHUP (its terminal went away). The
// first one only sets a flag that the program looks at; a second one ends
// the program at once.
#pragma once

namespace orvex {

void CatchStopSignals(bool hang_up = false);
void ReleaseStopSignals();
bool StopSignalled();

}  // namespace orvex
