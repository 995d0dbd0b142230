// The pan menu that follows every capture of the capture loop: it shows the
// freshly received picture and lets the operator shift it sideways (which
// moves where the picture lines begin, mending a picture received with the
// wrong line start), undo the shift, save it with the chosen shift, capture
// again or give up.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex {

inline constexpr char kPanMenuText[] =
    "Pan Menu : ~F10~ Menu Bar, ~Esc~ Abort, ~F4~ Capture,~ \x1D~ Move, ~U~ndo, ~S~ave.";

// The row the pan menu's window starts at: ImageTop for a picture drawn
// downwards; for one drawn from the bottom up (DownToUp) its first row when
// it is taller than the screen, else the last screenful (MaxOriginY).
std::uint16_t PanOriginRow();

// Runs the pan menu on the open screen image, entered with the split on (as
// the capture leaves it). Returns the key that ended it: "S" (83), Esc (27)
// or F4 (190); `offset` holds the chosen shift, 0 to 640. A `note` (what
// became of a save that failed) stands in the key-menu line instead of the
// pan menu until the first key, which then acts as always.
std::uint8_t PanMenu(std::uint16_t& offset, std::string_view note = {});

}  // namespace orvex
