// The key read of every graphics screen: a character, or an extended key's
// scan code + 128.
#pragma once

#include <cstdint>

namespace orvex {

// Key codes of ReadKeyCode: a character, or the scan code + 128.
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kKeyF4 = 190;
inline constexpr std::uint8_t kKeyF10 = 196;
inline constexpr std::uint8_t kKeyHome = 199;
inline constexpr std::uint8_t kKeyUp = 200;
inline constexpr std::uint8_t kKeyPgUp = 201;
inline constexpr std::uint8_t kKeyLeft = 203;
inline constexpr std::uint8_t kKeyRight = 205;
inline constexpr std::uint8_t kKeyEnd = 207;
inline constexpr std::uint8_t kKeyDown = 208;
inline constexpr std::uint8_t kKeyPgDn = 209;
inline constexpr std::uint8_t kKeyShiftF1 = 212;
inline constexpr std::uint8_t kKeyCtrlF1 = 222;

std::uint8_t ReadKeyCode();
// Whether a key is waiting in the BIOS keyboard buffer (the run time's
// KeyPressed).
bool KeyPressed();

// The run time's plain key read: one character per call. An extended key
// arrives as two characters, 0 and then its scan code, each taken on its own.
struct PlainKeyReader {
  std::uint8_t Read();

  bool scan_code_pending = false;
  std::uint8_t scan_code = 0;
};

// The screens upper-case what ReadKeyCode returns, so that "s" works as "S";
// only the letters a to z change.
constexpr std::uint8_t UpperKey(std::uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

}  // namespace orvex
