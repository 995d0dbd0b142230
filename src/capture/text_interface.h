// Leaving and re-entering the text interface while a graphics screen (or
// another program) owns the display and the keyboard. The text framework's
// managers are shut down in the order system-error handler, event manager
// (keyboard and mouse), video manager (the screen back to the text mode found
// at start), memory manager, and started again in the reverse order.
// Neither redraws anything: the shell redraws the whole application after
// the command returns.
//
// The terminal itself is the console's (platform/console): until the text
// framework exists the text interface is the terminal the station runs in,
// and suspending it hands the terminal over with everything written so far
// on show; resuming takes it back as it is.
#pragma once

namespace orvex {

void SuspendTextInterface();
void ResumeTextInterface();

// Whether the text interface is suspended now (between the two calls).
bool TextInterfaceSuspended();
// How many times it has been suspended since the program started, for the
// tests of the commands that must not touch it.
unsigned TextInterfaceSuspensions();

struct TextInterfaceState {
  bool suspended = false;
  unsigned suspensions = 0;
  bool operator==(const TextInterfaceState&) const = default;
};

}  // namespace orvex
