// Asking a decode to stop from outside: Ctrl+C (SIGINT) and SIGTERM, as a
// person at the terminal, `timeout` or a cron job sends them. The first one
// only sets a flag that the decode looks at; a second one ends the program
// at once.
#pragma once

namespace orvex {

void CatchStopSignals();
void ReleaseStopSignals();
bool StopSignalled();

}  // namespace orvex
