/*
 * Keeps one replaceable print callback and passes hard copy requests to it.
 */
#include "screen/hard_copy_hook.h"

#include <utility>

#include "screen/screen_state.h"

namespace orvex {

void InstallHardCopy(HardCopyHook hook) {
  InstalledHardCopy = std::move(hook);
}

bool CallHardCopy(std::uint16_t first_row, std::uint16_t lines, bool dither, bool invert_print) {
  // Calling an empty std::function would throw.
  if (!InstalledHardCopy) return true;
  return InstalledHardCopy(first_row, lines, dither, invert_print);
}

}  // namespace orvex
