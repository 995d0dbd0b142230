// Colours go through palettes, as in the classic framework: a view names a
// colour by an index into its own palette, whose entry is an index into its
// owner's palette, and so on up to the application, whose palette holds the
// attributes. So the same button is green on grey in a dialog, and a view
// without a palette of its own (a clock in the bottom row) takes its owner's
// colours: index 2 of the application is the menu text, the colour of the
// status line.
#pragma once

#include <cstdint>
#include <span>

#include "platform/tv/cell.h"

namespace orvex::tv {

using Palette = std::span<const std::uint8_t>;

// A colour index that leads nowhere draws in this, so that it shows.
inline constexpr Attr kErrorAttr = 0xCF;

// The application palette: entries 1 to 7 desktop and menus (and the status
// line), 8 to 36 the dialogs' colours (the dialog palette maps onto them).
Palette ApplicationColourPalette();
Palette ApplicationMonochromePalette();

// Palettes of the framework's views, as indexes into their owners'.
namespace palettes {
Palette Background();  // 1
Palette Menu();        // 1 normal, 2 disabled, 3 shortcut, 4..6 the same selected
Palette Dialog();      // into the application's 8..36
Palette Frame();       // 1 passive, 2 active, 3 icon
Palette ScrollBar();   // 1 page, 2 arrows, 3 thumb
Palette StaticText();  // 1 text
Palette Label();       // 1 normal, 2 link focused, 3 shortcut, 4 shortcut focused
Palette Button();      // 1 normal, 2 default, 3 focused, 4 disabled, 5..7 shortcut, 8 shadow
Palette Cluster();     // 1 normal, 2 focused, 3 shortcut, 4 shortcut focused, 5 disabled
Palette InputLine();   // 1 passive, 2 active, 3 selection, 4 arrows
Palette History();     // 1 arrow, 2 sides
Palette ListViewer();  // 1 active, 2 inactive, 3 focused, 4 selected, 5 divider
Palette InfoPane();    // 1 text
Palette HistoryWindow();
Palette HistoryViewer();
}  // namespace palettes

}  // namespace orvex::tv
