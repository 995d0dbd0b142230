// Colours, fill, write mode, the pen, clearing, bars, lines, rectangles and
// single pixels.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/graph/graph.h"
#include "platform/graph/kernel_state.h"
#include "platform/graph/planar_access.h"
#include "platform/vga/registers.h"

namespace orvex::graph {
namespace {

constexpr int kColourBits = 0x0F;

std::uint8_t LineFunction() {
  return Kernel().write_mode == WriteMode::kXor ? vga::gc::kFunctionXor : vga::gc::kFunctionCopy;
}

// Every pixel of the line from (x1, y1) to (x2, y2) once (Bresenham), in the
// colour and function set up by the caller.
void PlotLine(int x1, int y1, int x2, int y2) {
  if (y1 == y2) return PlotSpan(std::min(x1, x2), std::max(x1, x2), y1);
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    PlotPixel(x1, y1);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

}  // namespace

void SetColor(int colour) {
  Kernel().colour = colour & kColourBits;
}
int GetColor() {
  return Kernel().colour;
}

void SetFillStyle(FillPattern pattern, int colour) {
  if (pattern != FillPattern::kEmpty && pattern != FillPattern::kSolid) return SetResult(grError);
  Kernel().fill_pattern = pattern;
  Kernel().fill_colour = colour & kColourBits;
}

void SetWriteMode(WriteMode mode) {
  Kernel().write_mode = mode;
}

void MoveTo(int x, int y) {
  Kernel().x = ClampCoordinate(x);
  Kernel().y = ClampCoordinate(y);
}
int GetX() {
  return Kernel().x;
}
int GetY() {
  return Kernel().y;
}

void ClearDevice() {
  if (!RequireGraphics()) return;
  BeginColourWrites(kBackgroundColour, vga::gc::kFunctionCopy);
  for (int y = 0; y < kPageHeight; ++y)
    PlotSpan(0, kPageWidth - 1, y);
  RestoreDefaults();
  MoveTo(0, 0);
}

void Bar(int x1, int y1, int x2, int y2) {
  if (!RequireGraphics()) return;
  const KernelState& kernel = Kernel();
  const int colour =
      kernel.fill_pattern == FillPattern::kSolid ? kernel.fill_colour : kBackgroundColour;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kPageHeight - 1);
  BeginColourWrites(colour, vga::gc::kFunctionCopy);
  for (int y = y1; y <= y2; ++y)
    PlotSpan(x1, x2, y);
  RestoreDefaults();
}

void Line(int x1, int y1, int x2, int y2) {
  if (!RequireGraphics()) return;
  BeginColourWrites(Kernel().colour, LineFunction());
  PlotLine(ClampCoordinate(x1), ClampCoordinate(y1), ClampCoordinate(x2), ClampCoordinate(y2));
  RestoreDefaults();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  if (!RequireGraphics()) return;
  x1 = ClampCoordinate(x1);
  x2 = ClampCoordinate(x2);
  y1 = ClampCoordinate(y1);
  y2 = ClampCoordinate(y2);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  BeginColourWrites(Kernel().colour, LineFunction());
  // Each pixel once, so that an XOR rectangle drawn twice leaves no trace.
  PlotSpan(x1, x2, y1);
  if (y2 != y1) PlotSpan(x1, x2, y2);
  for (int y = y1 + 1; y < y2; ++y) {
    PlotPixel(x1, y);
    if (x2 != x1) PlotPixel(x2, y);
  }
  RestoreDefaults();
}

void PutPixel(int x, int y, int colour) {
  if (!RequireGraphics()) return;
  if (!OnPage(x, y)) return;
  BeginColourWrites(colour & kColourBits, vga::gc::kFunctionCopy);
  PlotPixel(x, y);
  RestoreDefaults();
}

int GetPixel(int x, int y) {
  if (!RequireGraphics()) return 0;
  if (!OnPage(x, y)) return 0;
  const std::uint16_t offset = PixelOffset(x, y);
  const std::uint8_t bit = PixelBit(x);
  int colour = 0;
  // The read map select is the only register a read changes, and plane 0,
  // read last, is where the defaults have it: nothing is left to restore.
  // (The hard copy reads every dot of the picture this way.)
  for (int plane = 3; plane >= 0; --plane)
    colour = (colour << 1) | ((ReadPlaneByte(plane, offset) & bit) ? 1 : 0);
  return colour;
}

}  // namespace orvex::graph
