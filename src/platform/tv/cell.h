// One character cell of the text screen: a code page 437 character and a PC
// text attribute (foreground colour in the low nibble, background in the
// high one), as the video memory of a text mode holds them.
#pragma once

#include <cstdint>

namespace orvex::tv {

using Attr = std::uint8_t;

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Code page 437 characters the framework draws with.
namespace glyph {
inline constexpr std::uint8_t kSingleHorizontal = 0xC4;   // ─
inline constexpr std::uint8_t kSingleVertical = 0xB3;     // │
inline constexpr std::uint8_t kSingleTopLeft = 0xDA;      // ┌
inline constexpr std::uint8_t kSingleTopRight = 0xBF;     // ┐
inline constexpr std::uint8_t kSingleBottomLeft = 0xC0;   // └
inline constexpr std::uint8_t kSingleBottomRight = 0xD9;  // ┘
inline constexpr std::uint8_t kSingleLeftTee = 0xC3;      // ├
inline constexpr std::uint8_t kSingleRightTee = 0xB4;     // ┤
inline constexpr std::uint8_t kSingleDownTee = 0xC2;      // ┬
inline constexpr std::uint8_t kDoubleHorizontal = 0xCD;   // ═
inline constexpr std::uint8_t kDoubleVertical = 0xBA;     // ║
inline constexpr std::uint8_t kDoubleTopLeft = 0xC9;      // ╔
inline constexpr std::uint8_t kDoubleTopRight = 0xBB;     // ╗
inline constexpr std::uint8_t kDoubleBottomLeft = 0xC8;   // ╚
inline constexpr std::uint8_t kDoubleBottomRight = 0xBC;  // ╝
inline constexpr std::uint8_t kLightShade = 0xB0;         // ░
inline constexpr std::uint8_t kMediumShade = 0xB1;        // ▒
inline constexpr std::uint8_t kSquare = 0xFE;             // ■
inline constexpr std::uint8_t kFullBlock = 0xDB;          // █
inline constexpr std::uint8_t kLowerHalf = 0xDC;          // ▄
inline constexpr std::uint8_t kUpperHalf = 0xDF;          // ▀
inline constexpr std::uint8_t kLeftHalf = 0xDD;           // ▌
inline constexpr std::uint8_t kRightHalf = 0xDE;          // ▐
inline constexpr std::uint8_t kTriangleRight = 0x10;      // ►
inline constexpr std::uint8_t kTriangleLeft = 0x11;       // ◄
inline constexpr std::uint8_t kTriangleUp = 0x1E;         // ▲
inline constexpr std::uint8_t kTriangleDown = 0x1F;       // ▼
inline constexpr std::uint8_t kArrowDown = 0x19;          // ↓
inline constexpr std::uint8_t kBullet = 0x07;             // •
inline constexpr std::uint8_t kCentre = 0x03;             // static text: centre this line
}  // namespace glyph

}  // namespace orvex::tv
