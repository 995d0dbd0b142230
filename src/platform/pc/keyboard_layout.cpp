/*
 * Translates a scan code and the shift flags into the word for the BIOS buffer, and finds the key
 * that types a given character. BiosKeyCode sorts the key by scan range and passes it to PadKey,
 * FunctionKey or MainKey, each of which tests Alt before Ctrl and Ctrl before Shift. MainKey and
 * KeyForCharacter share the two character tables, which are indexed by scan code. Nothing is
 * stored between calls: the result depends on the arguments alone.
 */
#include "platform/pc/keyboard_layout.h"

#include <string_view>

#include "platform/pc/bios_data_area.h"

namespace orvex::pc {

namespace {

// Characters of scan codes 0x00..0x39, plain and shifted; '\0' where the key
// has no character.
constexpr std::string_view kPlain{
    "\0\x1b"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0"
    "\\zxcvbnm,./\0*\0 ",
    0x3A};
// The explicit length is needed because the first character is '\0', where a view built from the
// pointer alone would end. Both tables must keep the same length, since one scan code indexes
// either.
constexpr std::string_view kShifted{
    "\0\x1b"
    "!@#$%^&*()_+\b\0"
    "QWERTYUIOP{}\r\0"
    "ASDFGHJKL:\"~\0"
    "|ZXCVBNM<>?\0*\0 ",
    0x3A};

constexpr std::uint8_t kFirstFunctionKey = 0x3B;     // F1
constexpr std::uint8_t kLastFunctionKey = 0x44;      // F10
constexpr std::uint8_t kShiftFunctionOffset = 0x19;  // Shift+F1 = 0x54
constexpr std::uint8_t kCtrlFunctionOffset = 0x23;   // Ctrl+F1 = 0x5E
constexpr std::uint8_t kAltFunctionOffset = 0x2D;    // Alt+F1 = 0x68
constexpr std::uint8_t kFirstPadKey = 0x47;
constexpr std::uint8_t kLastPadKey = 0x53;
constexpr std::uint8_t kPadMinus = 0x4A;
constexpr std::uint8_t kPadPlus = 0x4E;
constexpr std::uint8_t kPadFive = 0x4C;
// Indexed by scan - 0x47, so 0x48 gives '8' and 0x52 gives '0'.
constexpr std::string_view kPadDigits{"789-456+1230."};
// Ctrl with the cursor keys 0x47..0x53 (0: none).
constexpr std::uint8_t kCtrlPad[] = {0x77, 0, 0x84, 0, 0x73, 0, 0x74, 0, 0x75, 0, 0x76, 0, 0};
constexpr std::uint8_t kAltDigitOffset = 0x76;  // Alt+1 (scan 0x02) = 0x78
constexpr std::uint8_t kFirstDigitRowKey = 0x02;
constexpr std::uint8_t kLastDigitRowKey = 0x0D;
constexpr std::uint8_t kSpaceScan = 0x39;
constexpr std::uint8_t kEnterScan = 0x1C;
constexpr std::uint8_t kSlashScan = 0x35;
constexpr std::uint8_t kControlMask = 0x1F;

std::uint16_t Code(std::uint8_t scan, std::uint8_t character) {
  return static_cast<std::uint16_t>((scan << 8) | character);
}

bool IsLetter(char c) {
  return c >= 'a' && c <= 'z';
}

// The modifier moves the scan code and the character stays 0: Alt+F10 is 0x44 + 0x2D = 0x71,
// giving 0x7100.
std::uint16_t FunctionKey(std::uint8_t scan, std::uint8_t flags) {
  if (flags & bda::kAlt) return Code(static_cast<std::uint8_t>(scan + kAltFunctionOffset), 0);
  if (flags & bda::kCtrl) return Code(static_cast<std::uint8_t>(scan + kCtrlFunctionOffset), 0);
  if (flags & (bda::kLeftShift | bda::kRightShift)) {
    return Code(static_cast<std::uint8_t>(scan + kShiftFunctionOffset), 0);
  }
  return Code(scan, 0);
}

// Keypad and grey cursor block. Digits only for the keypad itself, when Num
// Lock and Shift disagree.
std::uint16_t PadKey(PcKey key, std::uint8_t flags) {
  const std::uint8_t scan = key.scan;
  const std::size_t index = scan - kFirstPadKey;
  // Minus and plus keep their character whatever Num Lock, Shift or Ctrl say, so they are settled
  // before those are looked at.
  if (scan == kPadMinus || scan == kPadPlus) {
    if (key.extended) return 0;
    return (flags & bda::kAlt) ? 0 : Code(scan, static_cast<std::uint8_t>(kPadDigits[index]));
  }
  if (flags & bda::kAlt) return 0;  // Alt + keypad digits is not modelled
  // Ctrl+Left is scan 0x4B, index 4, giving 0x7300.
  if (flags & bda::kCtrl) return kCtrlPad[index] ? Code(kCtrlPad[index], 0) : 0;
  const bool shifted = (flags & (bda::kLeftShift | bda::kRightShift)) != 0;
  // With Num Lock on, scan 0x48 gives 0x4838 ('8'), and with Shift as well 0x4800 (cursor up). An
  // E0 key gives 0x4800 either way.
  const bool digits = !key.extended && (((flags & bda::kNumLock) != 0) != shifted);
  if (digits) return Code(scan, static_cast<std::uint8_t>(kPadDigits[index]));
  if (scan == kPadFive) return 0;
  return Code(scan, 0);
}

// The caller must have checked that scan is below the table length, as the lookups here are
// unchecked.
std::uint16_t MainKey(std::uint8_t scan, std::uint8_t flags) {
  const char plain = kPlain[scan];
  if (flags & bda::kAlt) {
    if (IsLetter(plain)) return Code(scan, 0);
    if (scan >= kFirstDigitRowKey && scan <= kLastDigitRowKey) {
      return Code(static_cast<std::uint8_t>(scan + kAltDigitOffset), 0);
    }
    return scan == kSpaceScan ? Code(scan, ' ') : 0;
  }
  if (flags & bda::kCtrl) {
    // The low five bits of a letter are its control code: 'c' is 0x63, so Ctrl+C gives 0x2E03.
    if (IsLetter(plain)) return Code(scan, static_cast<std::uint8_t>(plain & kControlMask));
    switch (plain) {
      case '\x1b':
        return Code(scan, 0x1B);
      case '2':
        // The character is 0 but the word is 0x0300, which the caller can still tell from no key.
        return Code(scan, 0);
      case '6':
        return Code(scan, 0x1E);
      case '-':
        return Code(scan, 0x1F);
      case '\b':
        return Code(scan, 0x7F);
      case '\r':
        return Code(scan, '\n');
      case '[':
        return Code(scan, 0x1B);
      case ']':
        return Code(scan, 0x1D);
      case '\\':
        return Code(scan, 0x1C);
      case ' ':
        return Code(scan, ' ');
      default:
        return 0;
    }
  }
  bool shifted = (flags & (bda::kLeftShift | bda::kRightShift)) != 0;
  // Caps Lock inverts Shift for letters only, so with both on 'a' stays lower case while '1' still
  // becomes '!'.
  if (IsLetter(plain) && (flags & bda::kCapsLock)) shifted = !shifted;
  const char c = shifted ? kShifted[scan] : kPlain[scan];
  if (c == '\0') return scan == keys::kTab.scan ? Code(scan, 0) : 0;  // Shift+Tab
  return Code(scan, static_cast<std::uint8_t>(c));
}

}  // namespace

std::uint16_t BiosKeyCode(PcKey key, std::uint8_t flags) {
  const std::uint8_t scan = key.scan;
  // The keypad range comes before the extended test because the grey cursor keys use the same scan
  // codes with an E0 prefix.
  if (scan >= kFirstPadKey && scan <= kLastPadKey) return PadKey(key, flags);
  if (key.extended) {
    // The grey Enter and / behave as their main-block keys.
    if (scan == kEnterScan)
      return (flags & bda::kAlt) ? 0 : Code(scan, (flags & bda::kCtrl) ? '\n' : '\r');
    if (scan == kSlashScan) return (flags & (bda::kAlt | bda::kCtrl)) ? 0 : Code(scan, '/');
    return 0;
  }
  if (scan >= kFirstFunctionKey && scan <= kLastFunctionKey) return FunctionKey(scan, flags);
  if (scan < kPlain.size()) return MainKey(scan, flags);
  return 0;
}

bool KeyForCharacter(char c, KeyStroke& stroke) {
  // '\0' marks the empty table slots and would otherwise match one of them.
  if (c == '\0') return false;
  // The lowest scan code wins: '*' is found as Shift+8 (0x09) before the keypad key 0x37. When
  // nothing matches, stroke is left untouched.
  for (std::uint8_t scan = 1; scan < kPlain.size(); ++scan) {
    if (kPlain[scan] == c) {
      stroke = {PcKey{scan}, false};
      return true;
    }
    if (kShifted[scan] == c) {
      stroke = {PcKey{scan}, true};
      return true;
    }
  }
  return false;
}

}  // namespace orvex::pc
