/*
 * Samples the page pixel by pixel and packs the dots that print into bytes for the printer.
 * BuildBand walks the columns, and DotIsSet decides each pixel from its colour and its place in
 * the band. Since a band's 24 rows are a multiple of the dither's 4, the pattern runs on unbroken
 * from one band to the next.
 */
#include "print/dot_band.h"

#include <algorithm>

#include "platform/graph/graph.h"

namespace orvex {
namespace {

constexpr std::uint8_t kMaxColourValue = 15;
constexpr std::uint8_t kThreshold = 7;      // without dither, v > 7 prints
constexpr std::uint8_t kLevelBits = 0x0C;   // the grey step of a colour: 0, 4, 8 or 12
constexpr std::uint8_t kDarkestLevel = 12;  // prints every dot: becomes 16
constexpr std::uint8_t kFullLevel = 16;
constexpr std::uint16_t kDitherSize = 4;  // of the corner that is used
constexpr std::uint16_t kMatrixRow = 8;
constexpr std::uint8_t kMatrixScale = 4;
constexpr std::uint8_t kTopDot = 0x80;
constexpr std::uint16_t kBytesPerColumn = 3;
constexpr std::uint16_t kMaxColumns = kBandBufferBytes / kBytesPerColumn;

}  // namespace

const std::array<std::uint8_t, 64> kDitherMatrix{
    0,  32, 8,  40, 2,  34, 10, 42,  //
    48, 16, 56, 24, 50, 18, 58, 26,  //
    12, 44, 4,  36, 14, 46, 6,  38,  //
    60, 28, 52, 20, 62, 30, 54, 22,  //
    3,  35, 11, 43, 1,  33, 9,  41,  //
    51, 19, 59, 27, 49, 17, 57, 25,  //
    15, 47, 7,  39, 13, 45, 5,  37,  //
    63, 31, 55, 23, 61, 29, 53, 21,
};

// The corner divided by 4 holds each of 0 to 15 once, so a level of n prints n dots in every 16.
// Colour 9 has level 8 and prints half of them; colours 0 to 3 print none.
bool DotIsSet(std::uint8_t v, std::uint16_t j, std::uint16_t c, bool Dither) {
  if (!Dither) return v > kThreshold;
  std::uint8_t level = v & kLevelBits;
  if (level == kDarkestLevel) level = kFullLevel;
  const std::size_t entry =
      static_cast<std::size_t>(j % kDitherSize) * kMatrixRow + c % kDitherSize;
  const auto t = static_cast<std::uint8_t>(kDitherMatrix[entry] / kMatrixScale);
  return t < level;
}

void BuildBand(std::uint16_t band_row, std::uint16_t column_max, bool Dither, bool InvertPrint,
               BandBuffer& band) {
  band.fill(0);
  const int last_row = graph::GetMaxY();
  // The limit keeps the index inside the buffer and lets the 16-bit column counter pass the last
  // column and end the loop.
  const std::uint16_t last_column = std::min<std::uint16_t>(column_max, kMaxColumns - 1);
  for (std::uint16_t c = 0; c <= last_column; ++c) {
    for (std::uint16_t j = 0; j < kBandRows; ++j) {
      const int y = band_row + j;
      // The page ends here; the paper below it stays white.
      if (y > last_row) break;
      auto v = static_cast<std::uint8_t>(graph::GetPixel(c, y));
      if (InvertPrint) v = static_cast<std::uint8_t>(kMaxColourValue - v);
      if (!DotIsSet(v, j, c, Dither)) continue;
      // Eight rows share a byte, hence the OR and the clearing at the start. Row 10 is bit 20h of
      // the column's second byte.
      band[std::size_t{c} * kBytesPerColumn + j / kPassRows] |=
          static_cast<std::uint8_t>(kTopDot >> (j % kPassRows));
    }
  }
}

}  // namespace orvex
