// A key as the PC keyboard sends it: a set-1 scan code, whether it is one of
// the grey keys that come with the 0xE0 prefix, and the modifier keys held
// with it. The window and the terminal both turn what the person types into
// strokes; ScanCodeBytes gives the bytes the keyboard would send for one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orvex::display {

// Set-1 make codes of the keys the station's screens and the modifiers use.
// A break code is the make code with bit 7 set.
namespace scan {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kCtrl = 0x1D;
inline constexpr std::uint8_t kLeftShift = 0x2A;
inline constexpr std::uint8_t kRightShift = 0x36;
inline constexpr std::uint8_t kAlt = 0x38;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 3Bh..44h
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kF11 = 0x57;
inline constexpr std::uint8_t kF12 = 0x58;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPgUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPgDn = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
}  // namespace scan

inline constexpr std::uint8_t kExtendedPrefix = 0xE0;
inline constexpr std::uint8_t kBreakBit = 0x80;

struct KeyStroke {
  std::uint8_t scan_code = 0;
  bool extended = false;  // a grey key: sent after 0xE0
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const KeyStroke&) const = default;
};

// Where scan-code bytes go: the keyboard controller's output port (0x60),
// one byte per keyboard interrupt.
using ScanCodeSink = std::function<void(std::uint8_t)>;

// The bytes of one press and release of the key with its modifiers: the
// modifiers go down, the key goes down and up, the modifiers go up.
std::vector<std::uint8_t> ScanCodeBytes(const KeyStroke& stroke);

// One key going down or up alone (the window sends presses and releases as
// they come).
void SendKeyEdge(const ScanCodeSink& sink, std::uint8_t scan_code, bool extended, bool released);

// The stroke that types `c` on a US keyboard (letters, digits, punctuation,
// space, Enter, Tab, Backspace, Esc and control characters); false when no
// key gives it.
bool StrokeForCharacter(char c, KeyStroke& stroke);

}  // namespace orvex::display
