// PC keyboard keys as scan code set 1, the codes a program reads from port
// 0x60: a make code on press, the make code + 0x80 on release, and the 0xE0
// prefix before both for the grey keys of the enhanced keyboard (arrows,
// Home/End/PgUp/PgDn, Insert/Delete, keypad Enter and /, right Ctrl and Alt).
#pragma once

#include <cstdint>

namespace orvex::pc {

struct PcKey {
  std::uint8_t scan = 0;  // make code, 0x01..0x58
  bool extended = false;  // sent with the 0xE0 prefix
  bool operator==(const PcKey&) const = default;
};

namespace scan {
inline constexpr std::uint8_t kExtendedPrefix = 0xE0;
inline constexpr std::uint8_t kReleaseBit = 0x80;
}  // namespace scan

namespace keys {
inline constexpr PcKey kEsc{0x01};
inline constexpr PcKey kDigit1{0x02};
inline constexpr PcKey kDigit0{0x0B};
inline constexpr PcKey kBackspace{0x0E};
inline constexpr PcKey kTab{0x0F};
inline constexpr PcKey kQ{0x10};
inline constexpr PcKey kR{0x13};
inline constexpr PcKey kU{0x16};
inline constexpr PcKey kEnter{0x1C};
inline constexpr PcKey kLeftCtrl{0x1D};
inline constexpr PcKey kA{0x1E};
inline constexpr PcKey kS{0x1F};
inline constexpr PcKey kH{0x23};
inline constexpr PcKey kLeftShift{0x2A};
inline constexpr PcKey kZ{0x2C};
inline constexpr PcKey kRightShift{0x36};
inline constexpr PcKey kLeftAlt{0x38};
inline constexpr PcKey kSpace{0x39};
inline constexpr PcKey kCapsLock{0x3A};
inline constexpr PcKey kF1{0x3B};
inline constexpr PcKey kF4{0x3E};
inline constexpr PcKey kF10{0x44};
inline constexpr PcKey kNumLock{0x45};
inline constexpr PcKey kScrollLock{0x46};
// The numeric keypad (digits with Num Lock, cursor keys without).
inline constexpr PcKey kPad7{0x47};
inline constexpr PcKey kPad8{0x48};
inline constexpr PcKey kPad9{0x49};
inline constexpr PcKey kPadMinus{0x4A};
inline constexpr PcKey kPad4{0x4B};
inline constexpr PcKey kPad5{0x4C};
inline constexpr PcKey kPad6{0x4D};
inline constexpr PcKey kPadPlus{0x4E};
inline constexpr PcKey kPad1{0x4F};
inline constexpr PcKey kPad2{0x50};
inline constexpr PcKey kPad3{0x51};
inline constexpr PcKey kPad0{0x52};
inline constexpr PcKey kPadPoint{0x53};
// The grey keys.
inline constexpr PcKey kPadEnter{0x1C, true};
inline constexpr PcKey kRightCtrl{0x1D, true};
inline constexpr PcKey kPadSlash{0x35, true};
inline constexpr PcKey kRightAlt{0x38, true};
inline constexpr PcKey kHome{0x47, true};
inline constexpr PcKey kUp{0x48, true};
inline constexpr PcKey kPageUp{0x49, true};
inline constexpr PcKey kLeft{0x4B, true};
inline constexpr PcKey kRight{0x4D, true};
inline constexpr PcKey kEnd{0x4F, true};
inline constexpr PcKey kDown{0x50, true};
inline constexpr PcKey kPageDown{0x51, true};
inline constexpr PcKey kInsert{0x52, true};
inline constexpr PcKey kDelete{0x53, true};
}  // namespace keys

// The key (and whether Shift is needed) that types a printable ASCII
// character on the US layout; false for characters no single key gives.
struct KeyStroke {
  PcKey key;
  bool shift = false;
};
bool KeyForCharacter(char c, KeyStroke& stroke);

}  // namespace orvex::pc
