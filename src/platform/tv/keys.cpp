/*
 * Turns characters into PC key codes, and Alt key codes back into characters. Letters are found by
 * their place in three keyboard-row strings whose scan codes run upwards without gaps, so one
 * first scan code per row serves both directions. Printable characters go through a table instead,
 * because a shifted and an unshifted character can share a key. HotKey yields upper case, as
 * GetAltChar does for letters, so the two results can be compared directly.
 */
#include "platform/tv/keys.h"

#include <array>

#include "platform/text/tilde_text.h"

namespace orvex::tv {
namespace {

// Scan codes of the letter rows and the digit row of a US keyboard.
constexpr std::string_view kTopRow = "QWERTYUIOP";
constexpr std::uint8_t kTopRowScan = 0x10;
constexpr std::string_view kHomeRow = "ASDFGHJKL";
constexpr std::uint8_t kHomeRowScan = 0x1E;
constexpr std::string_view kBottomRow = "ZXCVBNM";
constexpr std::uint8_t kBottomRowScan = 0x2C;
// Alt-1..Alt-9 and Alt-0 have scan codes of their own.
constexpr std::uint8_t kAltDigitScan = 0x78;
// Comes straight after Alt-9, which is 0x78 + 8 = 0x80.
constexpr std::uint8_t kAltZeroScan = 0x81;

// Changes ASCII letters only, whatever the locale; code page 437 letters above 0x7F come back as
// they are.
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Expects upper case. 'S' is at position 1 of the home row, so it gives 0x1E + 1 = 0x1F. 0 can
// stand for "no letter" because the rows all start above it.
int LetterScan(char upper) {
  for (const auto& [row, scan] :
       {std::pair{kTopRow, kTopRowScan}, std::pair{kHomeRow, kHomeRowScan},
        std::pair{kBottomRow, kBottomRowScan}}) {
    const auto pos = row.find(upper);
    if (pos != std::string_view::npos) return scan + static_cast<int>(pos);
  }
  return 0;
}

// The scan code of the key that types each printable ASCII character
// (0x20..0x7E), shifted or not.
constexpr std::array<std::uint8_t, 0x5F> kPrintableScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastAscii = 0x7F;
constexpr unsigned char kEscChar = 0x1B;
constexpr unsigned char kBackspaceChar = 0x08;
constexpr unsigned char kTabChar = 0x09;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;

}  // namespace

KeyCode GetAltCode(char c) {
  const char upper = Upper(c);
  if (upper >= '1' && upper <= '9') return static_cast<KeyCode>((kAltDigitScan + upper - '1') << 8);
  if (upper == '0') return static_cast<KeyCode>(kAltZeroScan << 8);
  const int scan = LetterScan(upper);
  return scan != 0 ? static_cast<KeyCode>(scan << 8) : kbNoKey;
}

char GetAltChar(KeyCode key_code) {
  // A code with a character in its low byte is no Alt key: 0x2D00 gives 'X', but 0x2D78, a plain
  // 'x', gives 0.
  if ((key_code & 0xFF) != 0) return 0;
  const int scan = key_code >> 8;
  if (scan >= kAltDigitScan && scan < kAltDigitScan + 9)
    return static_cast<char>('1' + scan - kAltDigitScan);
  if (scan == kAltZeroScan) return '0';
  for (const auto& [row, first] :
       {std::pair{kTopRow, kTopRowScan}, std::pair{kHomeRow, kHomeRowScan},
        std::pair{kBottomRow, kBottomRowScan}}) {
    if (scan >= first && scan < first + static_cast<int>(row.size()))
      return row[static_cast<std::size_t>(scan - first)];
  }
  return 0;
}

KeyCode KeyForCharacter(unsigned char c) {
  // These cases must come before the Ctrl range below, which also covers 8, 9, 10 and 13;
  // otherwise Tab would come out as Ctrl-I, 0x1709.
  switch (c) {
    case kEscChar:
      return kbEsc;
    case kBackspaceChar:
    case kLastAscii:
      return kbBack;
    case kTabChar:
      return kbTab;
    case kLineFeed:
    case kCarriageReturn:
      return kbEnter;
    default:
      break;
  }
  if (c >= 1 && c <= 26) {
    // Code 25 becomes 'Y' with scan code 0x15, which makes 0x1519, the value of kbCtrlY.
    const int scan = LetterScan(static_cast<char>('A' + c - 1));
    return static_cast<KeyCode>((scan << 8) | c);
  }
  if (c >= kFirstPrintable && c < kLastAscii)
    return static_cast<KeyCode>((kPrintableScan[c - kFirstPrintable] << 8) | c);
  // Left over are 0, which equals kbNoKey, 0x1C to 0x1F, and the bytes from 0x80 up.
  return c;
}

char HotKey(std::string_view text) {
  // The first marked run that has text decides: "E~x~it" gives 'X'.
  for (const text::TildeRun& run : text::TildeRuns(text))
    if (run.highlight && !run.text.empty()) return Upper(run.text.front());
  return 0;
}

}  // namespace orvex::tv
