// Image blocks in the planar form: 16-bit width - 1, 16-bit height - 1, then
// per row the planes 3, 2, 1, 0, each (width + 7) / 8 bytes with the
// leftmost pixel in the top bit. The size query counts 2 bytes more than
// header and data; GetImage fills them with 0.
//
// GetImage follows display memory: pixels right of column 639 are the first
// pixels of the next page row, as the page is one run of 80-byte rows.
// PutImage clips the block to the page.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/kernel_state.h"
#include "platform/graph/planar_access.h"
#include "platform/vga/registers.h"

namespace orvex::graph {
namespace {

constexpr int kHeaderBytes = 4;
constexpr int kSpareBytes = 2;
constexpr unsigned kMaxBlockBytes = 0xFFFF;
constexpr int kPlaneCount = 4;

int PlaneBytes(int width) {
  return (width + 7) / 8;
}

std::uint16_t ReadWord(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void WriteWord(std::uint8_t* p, int value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The 8 bits of a bit string starting at bit `first` (0 = top bit of
// bytes[0]); bits outside [0, count * 8) read as 0.
std::uint8_t BitsAt(const std::uint8_t* bytes, int count, int first) {
  const auto byte_at = [bytes, count](int index) -> unsigned {
    return index >= 0 && index < count ? bytes[index] : 0u;
  };
  const int index = first >> 3;  // floor, also for negative `first`
  const int shift = first & 7;
  const unsigned pair = (byte_at(index) << 8) | byte_at(index + 1);
  return static_cast<std::uint8_t>(pair >> (8 - shift));
}

// One plane's bytes of a block row from display memory.
void CaptureRow(int plane, int x1, int y, int width, std::uint8_t* out) {
  const int bytes = PlaneBytes(width);
  const int shift = x1 & 7;
  std::vector<std::uint8_t> memory(static_cast<std::size_t>(bytes) + 1);
  const std::uint16_t first = static_cast<std::uint16_t>(y * kRowBytes + (x1 >> 3));
  const int needed = (shift + width + 7) / 8;
  SelectReadPlane(plane);
  for (int i = 0; i < needed; ++i)
    memory[static_cast<std::size_t>(i)] = ReadSelectedPlane(static_cast<std::uint16_t>(first + i));
  for (int k = 0; k < bytes; ++k)
    out[k] = BitsAt(memory.data(), needed, 8 * k + shift);
  const int tail = width % 8;
  if (tail) out[bytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - tail));
}

// One plane's bytes of a block row into page row y from column x, clipped.
void PutRow(int x, int y, int width, const std::uint8_t* source) {
  const int left = std::max(x, 0);
  const int right = std::min(x + width - 1, kPageWidth - 1);
  if (left > right) return;
  const int bytes = PlaneBytes(width);
  for (int column = left >> 3; column <= right >> 3; ++column) {
    const int first_pixel = column * 8;
    std::uint8_t mask = 0xFF;
    if (first_pixel < left) mask &= static_cast<std::uint8_t>(0xFF >> (left - first_pixel));
    if (first_pixel + 7 > right)
      mask &= static_cast<std::uint8_t>(0xFF << (first_pixel + 7 - right));
    WriteMasked(static_cast<std::uint16_t>(y * kRowBytes + column), mask,
                BitsAt(source, bytes, first_pixel - x));
  }
}

}  // namespace

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  const long long width = std::abs(static_cast<long long>(x2) - x1) + 1;
  const long long height = std::abs(static_cast<long long>(y2) - y1) + 1;
  const long long size = (width + 7) / 8 * kPlaneCount * height + kHeaderBytes + kSpareBytes;
  if (size > kMaxBlockBytes) {
    SetResult(grError);
    return 0;
  }
  return static_cast<unsigned>(size);
}

void GetImage(int x1, int y1, int x2, int y2, void* block) {
  if (!RequireGraphics()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const unsigned size = ImageSize(x1, y1, x2, y2);
  if (!block || size == 0) return SetResult(grError);
  auto* out = static_cast<std::uint8_t*>(block);
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  WriteWord(out, width - 1);
  WriteWord(out + 2, height - 1);
  std::uint8_t* row = out + kHeaderBytes;
  const int plane_bytes = PlaneBytes(width);
  for (int y = y1; y <= y2; ++y) {
    for (int plane = kPlaneCount - 1; plane >= 0; --plane) {
      CaptureRow(plane, x1, y, width, row);
      row += plane_bytes;
    }
  }
  std::memset(row, 0, kSpareBytes);
  RestoreDefaults();
}

void PutImage(int x, int y, const void* block, PutOp op) {
  if (!RequireGraphics()) return;
  if (!block) return SetResult(grError);
  const auto* in = static_cast<const std::uint8_t*>(block);
  const int width = ReadWord(in) + 1;
  const int height = ReadWord(in + 2) + 1;
  const int plane_bytes = PlaneBytes(width);
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  BeginDataWrites(op == PutOp::kXor ? vga::gc::kFunctionXor : vga::gc::kFunctionCopy);
  for (int plane = kPlaneCount - 1; plane >= 0; --plane) {
    WriteMapMask(static_cast<std::uint8_t>(1u << plane));
    const int slice = kPlaneCount - 1 - plane;  // planes stored 3, 2, 1, 0
    for (int r = 0; r < height; ++r) {
      if (y + r < 0 || y + r >= kPageHeight) continue;
      const std::size_t row_start =
          (static_cast<std::size_t>(r) * kPlaneCount + static_cast<std::size_t>(slice)) *
          static_cast<std::size_t>(plane_bytes);
      const std::uint8_t* source = in + kHeaderBytes + row_start;
      PutRow(x, y + r, width, source);
    }
  }
  RestoreDefaults();
}

}  // namespace orvex::graph
