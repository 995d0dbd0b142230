// One band of a picture as terminal output, made by libchafa: a block of
// pixel rows turned into a sixel image, a kitty graphics image or coloured
// Unicode block symbols, for a band of character cells. The caller places
// the cursor; the bytes draw from there.
#pragma once

#include <span>
#include <string>

#include "platform/display/frame.h"
#include "platform/display/terminal_graphics.h"

namespace orvex::display {

struct BandPixels {
  const Rgb* first_row = nullptr;  // top-left pixel
  int width_px = 0;
  int height_px = 0;
  int stride_px = 0;  // pixels from one row to the next
};

struct BandCells {
  int columns = 0;
  int rows = 0;
  int cell_width_px = 0;
  int cell_height_px = 0;
};

// Sixel: the image is exactly the band's pixels (a whole number of sixel
// rows of six pixels is the caller's to give). Kitty: the band's pixels
// stretched over its cells. Symbols: one line of cells per cell row, the
// lines apart by "\n"; the colours as `colours` says. `palette`: the
// picture's colours when it has at most 16 (a sixel image then has exactly
// those), else empty.
std::string EncodeBand(TerminalGraphics way, CellColours colours, const BandPixels& pixels,
                       const BandCells& cells, std::span<const Rgb> palette = {});

}  // namespace orvex::display
