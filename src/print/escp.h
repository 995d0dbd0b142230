// The Epson ESC/P commands the station's hard copy sends, and the byte
// sequences it is made of.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::escp {

inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kUnidirectional = 'U';  // ESC U n: 1 on, 0 off
inline constexpr std::uint8_t kLineSpacing = '3';     // ESC 3 n: n/216 (9-pin) or n/180 inch
inline constexpr std::uint8_t kBitImage = '*';        // ESC * m nL nH, then the columns
// Bit-image mode 4: 8 dots a column, 80 columns an inch.
inline constexpr std::uint8_t kEightDotMode4 = 4;

inline constexpr std::array<std::uint8_t, 3> kUnidirectionalOn{kEsc, kUnidirectional, 1};
// 24 units: 8 dot rows on either printer, so the passes of a band abut.
inline constexpr std::uint8_t kBandLineSpacing = 24;
inline constexpr std::array<std::uint8_t, 3> kSetBandLineSpacing{kEsc, kLineSpacing,
                                                                 kBandLineSpacing};
inline constexpr std::array<std::uint8_t, 3> kGraphicsLine{kEsc, kBitImage, kEightDotMode4};
inline constexpr std::array<std::uint8_t, 2> kLineEnd{kCarriageReturn, kLineFeed};

}  // namespace orvex::escp
