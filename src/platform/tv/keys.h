// Key codes as the PC BIOS reports them: the scan code in the high byte, the
// character in the low byte (0 for keys without a character, such as the
// function keys and every Alt+letter). Enter is 0x1C0D, Esc 0x011B, F4 0x3E00,
// Alt-X 0x2D00.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::tv {

using KeyCode = std::uint16_t;

inline constexpr KeyCode kbNoKey = 0x0000;
inline constexpr KeyCode kbEsc = 0x011B;
inline constexpr KeyCode kbBack = 0x0E08;
inline constexpr KeyCode kbCtrlBack = 0x0E7F;
inline constexpr KeyCode kbTab = 0x0F09;
inline constexpr KeyCode kbShiftTab = 0x0F00;
inline constexpr KeyCode kbEnter = 0x1C0D;
inline constexpr KeyCode kbCtrlEnter = 0x1C0A;
inline constexpr KeyCode kbSpace = 0x3920;
inline constexpr KeyCode kbCtrlY = 0x1519;
// The terminal's interrupt key: a stop of the program, not a key for views.
inline constexpr KeyCode kbCtrlC = 0x2E03;

inline constexpr KeyCode kbF1 = 0x3B00;
inline constexpr KeyCode kbF2 = 0x3C00;
inline constexpr KeyCode kbF3 = 0x3D00;
inline constexpr KeyCode kbF4 = 0x3E00;
inline constexpr KeyCode kbF5 = 0x3F00;
inline constexpr KeyCode kbF6 = 0x4000;
inline constexpr KeyCode kbF7 = 0x4100;
inline constexpr KeyCode kbF8 = 0x4200;
inline constexpr KeyCode kbF9 = 0x4300;
inline constexpr KeyCode kbF10 = 0x4400;
inline constexpr KeyCode kbF11 = 0x8500;
inline constexpr KeyCode kbF12 = 0x8600;
inline constexpr KeyCode kbShiftF1 = 0x5400;  // Shift-F1..F10: 0x5400..0x5D00
inline constexpr KeyCode kbCtrlF1 = 0x5E00;   // Ctrl-F1..F10: 0x5E00..0x6700
inline constexpr KeyCode kbAltF1 = 0x6800;    // Alt-F1..F10: 0x6800..0x7100

inline constexpr KeyCode kbHome = 0x4700;
inline constexpr KeyCode kbUp = 0x4800;
inline constexpr KeyCode kbPgUp = 0x4900;
inline constexpr KeyCode kbLeft = 0x4B00;
inline constexpr KeyCode kbRight = 0x4D00;
inline constexpr KeyCode kbEnd = 0x4F00;
inline constexpr KeyCode kbDown = 0x5000;
inline constexpr KeyCode kbPgDn = 0x5100;
inline constexpr KeyCode kbIns = 0x5200;
inline constexpr KeyCode kbDel = 0x5300;
inline constexpr KeyCode kbCtrlLeft = 0x7300;
inline constexpr KeyCode kbCtrlRight = 0x7400;
inline constexpr KeyCode kbCtrlEnd = 0x7500;
inline constexpr KeyCode kbCtrlPgDn = 0x7600;
inline constexpr KeyCode kbCtrlHome = 0x7700;
inline constexpr KeyCode kbCtrlPgUp = 0x8400;

inline constexpr KeyCode kbAltX = 0x2D00;

// Modifier keys held with a key (the BIOS shift flags at 0040:0017).
inline constexpr std::uint8_t kbRightShift = 0x01;
inline constexpr std::uint8_t kbLeftShift = 0x02;
inline constexpr std::uint8_t kbShift = kbLeftShift | kbRightShift;
inline constexpr std::uint8_t kbCtrlShift = 0x04;
inline constexpr std::uint8_t kbAltShift = 0x08;

// Alt + a letter or digit ('a' and 'A' alike): 0x1E00 for Alt-A, 0x7800 for
// Alt-1; kbNoKey for other characters.
KeyCode GetAltCode(char c);
// The letter or digit (upper case) of an Alt key code; 0 for other codes.
char GetAltChar(KeyCode key_code);
// The code of the key that types the character `c` on a US keyboard:
// printable characters with their key's scan code ('a' 0x1E61), Enter,
// Tab, Backspace, Esc and Ctrl+letters; characters above 0x7F (code page
// 437) come with scan code 0.
KeyCode KeyForCharacter(unsigned char c);

// The hot key of a text with "~x~" marking, in upper case; 0 without one.
char HotKey(std::string_view text);

}  // namespace orvex::tv
