// Direct pixel access through the graphics controller: single pixels, blends
// and whole rows, and the row buffer of the fast row operations.
#pragma once

#include <array>
#include <cstdint>

namespace orvex {

inline constexpr int kPageRowBytes = 80;  // bytes per page row in each plane
inline constexpr int kMaxPixelRow = 640;

// The row buffer of the fast row operations.
struct PixelRow {
  std::uint16_t count_minus_one = 0;
  std::uint16_t reserved = 0;
  std::array<std::uint8_t, kMaxPixelRow> pixels{};
  bool operator==(const PixelRow&) const = default;
};

void ReadPixelRow(std::uint16_t x1, std::uint16_t y, std::uint16_t x2, PixelRow& row);
void WritePixelRow(std::uint16_t x, std::uint16_t y, const PixelRow& row);
void WritePixelRowDouble(std::uint16_t x, std::uint16_t y, const PixelRow& row);
void PutPixelFast(std::uint16_t x, std::uint16_t y, std::uint8_t colour);
void BlendPixel(std::uint16_t x, std::uint16_t y, std::uint8_t colour);
void ResetGraphicsController();

}  // namespace orvex
