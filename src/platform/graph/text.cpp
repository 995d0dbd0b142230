// 8 x 8 text in the default font: the pixels of each glyph in the current
// colour, the background left as it is. As the kernel clips bit-mapped
// text, a character that does not fit on the page entirely is not drawn.
#include <algorithm>

#include "platform/graph/font8x8.h"
#include "platform/graph/graph.h"
#include "platform/graph/kernel_state.h"
#include "platform/graph/planar_access.h"
#include "platform/vga/registers.h"

namespace orvex::graph {
namespace {

bool Fits(int x, int y) {
  return OnPage(x, y) && OnPage(x + kGlyphSize - 1, y + kGlyphSize - 1);
}

// One glyph row: its eight pixels fall into one byte, or two when x is not
// on a byte boundary.
void DrawGlyphRow(int x, int y, std::uint8_t bits) {
  if (!bits) return;
  const int shift = x & 7;
  const std::uint16_t offset = PixelOffset(x, y);
  WriteMasked(offset, static_cast<std::uint8_t>(bits >> shift), 0xFF);
  if (shift == 0) return;
  const auto right = static_cast<std::uint8_t>(bits << (8 - shift));
  if (right) WriteMasked(static_cast<std::uint16_t>(offset + 1), right, 0xFF);
}

void DrawText(int x, int y, std::string_view text) {
  BeginColourWrites(Kernel().colour, vga::gc::kFunctionCopy);
  for (const char c : text) {
    if (Fits(x, y)) {
      const Glyph& glyph = kFont8x8[static_cast<unsigned char>(c)];
      for (int row = 0; row < kGlyphSize; ++row)
        DrawGlyphRow(x, y + row, glyph[static_cast<std::size_t>(row)]);
    }
    x += kGlyphSize;
  }
  RestoreDefaults();
}

}  // namespace

void OutText(std::string_view text) {
  if (!RequireGraphics()) return;
  KernelState& kernel = Kernel();
  DrawText(kernel.x, kernel.y, text);
  const long long end =
      kernel.x + static_cast<long long>(kGlyphSize) * static_cast<long long>(text.size());
  MoveTo(static_cast<int>(std::min<long long>(end, kMaxCoordinate)), kernel.y);
}

void OutTextXY(int x, int y, std::string_view text) {
  if (!RequireGraphics()) return;
  DrawText(ClampCoordinate(x), ClampCoordinate(y), text);
}

}  // namespace orvex::graph
