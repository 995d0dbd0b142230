/*
 * Turns characters into strokes on a US layout, and strokes or single key edges into set-1 bytes.
 * StrokeForCharacter tries the named keys, then the character table, then the Ctrl combinations,
 * and that order decides which key a character gets. The byte functions build on Push, so the
 * prefix and the break bit are applied in one place.
 */
#include "platform/display/pc_key_stroke.h"

#include <array>
#include <string_view>

namespace orvex::display {
namespace {

// The keys of the US layout's main block, row by row: the character each
// gives without and with Shift, and its make code.
struct CharacterKey {
  char plain;
  char shifted;
  std::uint8_t scan_code;
};

constexpr std::array<CharacterKey, 47> kCharacterKeys{{
    {'1', '!', 0x02}, {'2', '@', 0x03},  {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08},  {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D},  {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14},  {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19},  {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20},  {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25},  {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35},
}};

constexpr char kEscChar = 0x1B;
constexpr char kDelChar = 0x7F;

// The prefix precedes the break code as well as the make code: releasing extended 48h gives E0h,
// C8h.
void Push(std::vector<std::uint8_t>& bytes, std::uint8_t code, bool extended, bool released) {
  if (extended) bytes.push_back(kExtendedPrefix);
  bytes.push_back(static_cast<std::uint8_t>(released ? code | kBreakBit : code));
}

}  // namespace

// Modifiers go up in the reverse of the order they went down, so the key's own press and release
// lie inside them. Ctrl with 2Eh gives 1Dh, 2Eh, AEh, 9Dh.
std::vector<std::uint8_t> ScanCodeBytes(const KeyStroke& stroke) {
  std::vector<std::uint8_t> bytes;
  if (stroke.ctrl) Push(bytes, scan::kCtrl, false, false);
  if (stroke.alt) Push(bytes, scan::kAlt, false, false);
  if (stroke.shift) Push(bytes, scan::kLeftShift, false, false);
  Push(bytes, stroke.scan_code, stroke.extended, false);
  Push(bytes, stroke.scan_code, stroke.extended, true);
  if (stroke.shift) Push(bytes, scan::kLeftShift, false, true);
  if (stroke.alt) Push(bytes, scan::kAlt, false, true);
  if (stroke.ctrl) Push(bytes, scan::kCtrl, false, true);
  return bytes;
}

void SendKeyEdge(const ScanCodeSink& sink, std::uint8_t scan_code, bool extended, bool released) {
  std::vector<std::uint8_t> bytes;
  Push(bytes, scan_code, extended, released);
  for (std::uint8_t b : bytes)
    sink(b);
}

bool StrokeForCharacter(char c, KeyStroke& stroke) {
  // Drops modifiers left over from the caller's last stroke; when the result is false the stroke
  // stays blank.
  stroke = KeyStroke{};
  // These cases must come before the Ctrl range, which also covers 08h, 09h, 0Ah and 0Dh: 09h
  // becomes Tab, not Ctrl+I.
  switch (c) {
    case ' ':
      stroke.scan_code = scan::kSpace;
      return true;
    case '\r':
    case '\n':
      stroke.scan_code = scan::kEnter;
      return true;
    case '\t':
      stroke.scan_code = scan::kTab;
      return true;
    case '\b':
    case kDelChar:
      stroke.scan_code = scan::kBackspace;
      return true;
    case kEscChar:
      stroke.scan_code = scan::kEsc;
      return true;
    default:
      break;
  }
  for (const CharacterKey& key : kCharacterKeys) {
    if (c == key.plain || c == key.shifted) {
      stroke.scan_code = key.scan_code;
      stroke.shift = c == key.shifted;
      return true;
    }
  }
  // Ctrl+A .. Ctrl+Z arrive as 01h .. 1Ah.
  if (c >= 1 && c <= 26) {
    // 03h becomes 'a' + 2 = 'c'. The inner call finds the letter in the table and resets the
    // stroke, so ctrl has to be set after it.
    StrokeForCharacter(static_cast<char>('a' + c - 1), stroke);
    stroke.ctrl = true;
    return true;
  }
  return false;
}

}  // namespace orvex::display
