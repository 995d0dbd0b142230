// The hard copy as the viewer and the zoom view start it. Printing sits
// above the screen image, so the screens call it through this hook, which
// the program points at the printer's HardCopy at start-up (tests at a
// stand-in that records its calls).
#pragma once

#include <cstdint>

namespace orvex {

// Prints page rows first_row .. first_row + lines - 1 (scaled by
// PrintAspect); true when the printer reported an error. A plain function
// with a context pointer, so that the screen's state can be compared and
// put back whole.
struct HardCopyHook {
  bool (*function)(void* context, std::uint16_t first_row, std::uint16_t lines, bool dither,
                   bool invert_print) = nullptr;
  void* context = nullptr;
  bool operator==(const HardCopyHook&) const = default;
};

// The hard copy that "H" starts from now on; an empty hook takes it away.
void InstallHardCopy(HardCopyHook hook);

// Runs the installed hard copy. Without one there is no printer to reach,
// which is a printer error: true.
bool CallHardCopy(std::uint16_t first_row, std::uint16_t lines, bool dither, bool invert_print);

}  // namespace orvex
