// Whether the program has been stopped and continued (Ctrl+Z, then fg) since
// a reader last looked: SIGCONT counted by a handler of its own, which calls
// a handler that was there before it. The terminal may have been someone
// else's meanwhile: the key reader puts its raw mode back, and a picture in
// the terminal is drawn again.
#pragma once

#include <cstdint>

namespace orvex::console {

// Installs the handler once; later calls do nothing.
void WatchContinueSignal();
// How many times the program has been continued since the handler came.
std::uint32_t ContinueCount();

}  // namespace orvex::console
