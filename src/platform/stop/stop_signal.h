// Asking a decode or a picture command to stop from outside: Ctrl+C
// (SIGINT) and SIGTERM, as a person at the terminal, `timeout` or a cron job
// sends them; SIGHUP, for the station and a decode (the terminal went
// away); and for a decode SIGPIPE, which a write to a closed pipe raises
// (standard error into `| head`). Each only sets a flag that the program
// looks at, so a decode saves the picture received so far; later writes to
// the closed pipe fail with EPIPE, which the progress output ignores. A
// second SIGINT, SIGTERM or SIGHUP ends the program at once, after removing
// the file registered here (a half-written output's temporary file).
#pragma once

namespace orvex {

void CatchStopSignals(bool hang_up = false, bool closed_pipe = false);
void ReleaseStopSignals();
bool StopSignalled();

// A decode's: all four, for the life of the scope.
class StopSignalScope {
 public:
  StopSignalScope() { CatchStopSignals(true, true); }
  ~StopSignalScope() { ReleaseStopSignals(); }
  StopSignalScope(const StopSignalScope&) = delete;
  StopSignalScope& operator=(const StopSignalScope&) = delete;
};

// The descriptor of a decode's input that may be a pipe (standard input):
// a stop makes it read as /dev/null, so that no read waits on after it.
// -1 clears it; so do CatchStopSignals and ReleaseStopSignals.
void EndInputOnStop(int fd);

// A file to remove when a signal ends the program: at most one at a time;
// an empty path (or a path too long to keep) clears it.
void RemoveOnSignalExit(const char* path);

}  // namespace orvex
