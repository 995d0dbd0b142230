/*
 * Keeps a single hook in the shared screen state: a later install replaces it, and a call hands
 * its context back unchanged.
 */
#include "screen/hard_copy_hook.h"

#include "screen/screen_state.h"

namespace orvex {

void InstallHardCopy(HardCopyHook hook) {
  InstalledHardCopy = hook;
}

bool CallHardCopy(std::uint16_t first_row, std::uint16_t lines, bool dither, bool invert_print) {
  const HardCopyHook hook = InstalledHardCopy;
  if (hook.function == nullptr) return true;
  return hook.function(hook.context, first_row, lines, dither, invert_print);
}

}  // namespace orvex
