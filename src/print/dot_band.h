// One band of the hard copy: 24 page rows turned into the dots of three
// printer passes of 8 dot rows, by a threshold or by the 4 x 4 ordered
// dither.
#pragma once

#include <array>
#include <cstdint>

namespace orvex {

inline constexpr std::uint16_t kBandRows = 24;
inline constexpr std::uint16_t kPassRows = 8;
inline constexpr int kPassesPerBand = kBandRows / kPassRows;
// 3 bytes per dot column, room for 1024 columns: byte c * 3 + k holds the
// dots of band rows 8k to 8k + 7 of column c, the top row in bit 80h.
inline constexpr std::size_t kBandBufferBytes = 3072;
using BandBuffer = std::array<std::uint8_t, kBandBufferBytes>;

// The 8 x 8 ordered-dither (Bayer) matrix, 0 to 63, row after row; the hard
// copy uses its top-left 4 x 4 corner divided by 4.
extern const std::array<std::uint8_t, 64> kDitherMatrix;

// Whether a pixel of colour v (0..15, after any inversion) in band row j and
// dot column c prints a dot.
bool DotIsSet(std::uint8_t v, std::uint16_t j, std::uint16_t c, bool Dither);

// Fills `band` from page rows band_row .. band_row + 23, columns 0 to
// column_max, one kernel get-pixel per dot. Rows below the page's last row
// print no ink.
void BuildBand(std::uint16_t band_row, std::uint16_t column_max, bool Dither, bool InvertPrint,
               BandBuffer& band);

}  // namespace orvex
