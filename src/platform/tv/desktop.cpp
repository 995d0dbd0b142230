/*
 * Fills the desktop with one repeated character, drawn by a background view that goes in before
 * the dialogs, so they lie over it; both grow with their owner's right and bottom edges.
 */
#include "platform/tv/desktop.h"

#include <memory>

namespace orvex::tv {

Background::Background(const Rect& bounds, std::uint8_t pattern) : View(bounds), pattern_(pattern) {
  grow_mode = gfGrowHiX | gfGrowHiY;
}

void Background::Draw() {
  DrawBuffer b;
  b.MoveChar(0, pattern_, MapColor(1), size.x);
  WriteLine(0, 0, size.x, size.y, b);
}

Palette Background::GetPalette() const {
  return palettes::Background();
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  grow_mode = gfGrowHiX | gfGrowHiY;
  options |= ofSelectable;
  background_ = Insert(std::make_unique<Background>(GetExtent(), glyph::kLightShade));
}

}  // namespace orvex::tv
