// Drawing the view tree into a screen buffer: each view in turn gets a clip
// rectangle (its bounds cut by its owners') and draws through its Write
// functions into the cells beneath it. Later views of a group lie over
// earlier ones; a view with a shadow darkens the cells to its right and
// below.
#pragma once

#include "platform/tv/geometry.h"
#include "platform/tv/screen_buffer.h"

namespace orvex::tv {

class View;

// How far a shadow reaches to the right and below.
inline constexpr Point kShadowSize = {2, 1};
inline constexpr Attr kShadowAttr = 0x08;

// Draws `root` (at the buffer's top-left) and everything it holds.
void DrawTree(View& root, ScreenBuffer& target);
// Draws a child of the view now drawing; for Group::Draw.
void DrawChild(View& child);
// Writes a block of cells at (x, y) of the view now drawing, clipped; rows
// of `w` cells, `h` of them, each taken from `cells` (stride 0 repeats the
// first row).
void WriteCells(const View& view, int x, int y, int w, int h, const Cell* cells, int stride);

}  // namespace orvex::tv
