/*
 * Turns a burst of curses input into key events. Decode walks the burst, sending curses key codes
 * to FromKeyCode and plain bytes to FromBytes, and deals with the escape prefix itself, where ESC
 * before a key stands for Alt. The index moves forward as input is used up, and input that gives
 * no key is dropped. Nothing is carried over between calls, so a character or sequence has to
 * arrive whole in one burst.
 */
#include "platform/tv/ncurses_keys.h"

// Must come before the curses header, which checks it when declaring the wide-character functions.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/tv/cp437.h"

namespace orvex::tv {
namespace {

constexpr std::uint32_t kEscChar = 0x1B;
constexpr std::uint32_t kDelChar = 0x7F;
constexpr std::uint32_t kMetaBit = 0x80;
constexpr std::uint32_t kLastLatin1 = 0xFF;
constexpr int kShiftedFunctionKeys = 12;  // F13..F24 are Shift-F1..F12
constexpr int kCtrlFunctionKeys = 24;     // F25..F36 are Ctrl-F1..F12
constexpr int kFunctionKeys = 10;

bool AsciiAlphanumeric(std::uint32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The codes of F1 to F10 lie 0x100 apart, so F3 is kbF1 + 0x200; F11 and F12 do not continue that
// row and are given by name.
KeyCode FunctionKey(int n) {
  if (n >= 1 && n <= kFunctionKeys) return static_cast<KeyCode>(kbF1 + ((n - 1) << 8));
  if (n == 11) return kbF11;
  if (n == 12) return kbF12;
  return kbNoKey;
}

// Bytes of an escape sequence: ESC [ then parameters and intermediates
// (0x20..0x3F) and one final byte (0x40..0x7E); ESC O then one byte.
constexpr std::uint32_t kFirstParameter = 0x20;
constexpr std::uint32_t kLastParameter = 0x3F;
constexpr std::uint32_t kFirstFinal = 0x40;
constexpr std::uint32_t kLastFinal = 0x7E;

// Takes the index of the '[' or 'O' after ESC and returns the index after the sequence. For ESC [
// 1 ; 5 A it passes the parameters 1 ; 5, then the final A. A sequence cut short ends at the
// burst's end, and a value outside the expected ranges is left for Decode to read.
std::size_t SkipSequence(std::span<const CursesInput> burst, std::size_t i) {
  const bool csi = burst[i].code == '[';
  ++i;
  if (!csi) return i < burst.size() ? i + 1 : i;
  while (i < burst.size() && !burst[i].is_key && burst[i].code >= kFirstParameter &&
         burst[i].code <= kLastParameter)
    ++i;
  if (i < burst.size() && !burst[i].is_key && burst[i].code >= kFirstFinal &&
      burst[i].code <= kLastFinal)
    ++i;
  return i;
}

}  // namespace

KeyWithShift NcursesKeyDecoder::FromKeyCode(int code) const {
  switch (code) {
    case KEY_UP:
      return {kbUp};
    case KEY_DOWN:
      return {kbDown};
    case KEY_LEFT:
      return {kbLeft};
    case KEY_RIGHT:
      return {kbRight};
    case KEY_HOME:
      return {kbHome};
    case KEY_END:
      return {kbEnd};
    case KEY_PPAGE:
      return {kbPgUp};
    case KEY_NPAGE:
      return {kbPgDn};
    case KEY_IC:
      return {kbIns};
    case KEY_DC:
      return {kbDel};
    case KEY_BACKSPACE:
      return {kbBack};
    case KEY_ENTER:
      return {kbEnter};
    case KEY_BTAB:
      return {kbShiftTab, kbLeftShift};
    case KEY_SLEFT:
      return {kbLeft, kbLeftShift};
    case KEY_SRIGHT:
      return {kbRight, kbLeftShift};
    case KEY_SHOME:
      return {kbHome, kbLeftShift};
    case KEY_SEND:
      return {kbEnd, kbLeftShift};
    case KEY_SR:
      return {kbUp, kbLeftShift};
    case KEY_SF:
      return {kbDown, kbLeftShift};
    case KEY_SDC:
      return {kbDel, kbLeftShift};
    case KEY_SIC:
      return {kbIns, kbLeftShift};
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(12)) return {FunctionKey(code - KEY_F0)};
  // F13 gives an offset of 0 and so Shift-F1, and F22 gives Shift-F10. F23 and F24 fall through to
  // the lookup in extra_, as do F35 and F36 after the Ctrl range.
  if (code > KEY_F(kShiftedFunctionKeys) && code <= KEY_F(kShiftedFunctionKeys + kFunctionKeys))
    return {static_cast<KeyCode>(kbShiftF1 + ((code - KEY_F(kShiftedFunctionKeys + 1)) << 8)),
            kbLeftShift};
  if (code > KEY_F(kCtrlFunctionKeys) && code <= KEY_F(kCtrlFunctionKeys + kFunctionKeys))
    return {static_cast<KeyCode>(kbCtrlF1 + ((code - KEY_F(kCtrlFunctionKeys + 1)) << 8)),
            kbCtrlShift};
  // Looked up last, so an entry in extra_ cannot replace a code handled above.
  const auto it = extra_.find(code);
  return it != extra_.end() ? it->second : KeyWithShift{};
}

// Moves `i` past the lead byte in every case, so Decode goes forward even when this returns false
// for input without a key.
bool NcursesKeyDecoder::FromBytes(std::span<const CursesInput> burst, std::size_t& i,
                                  KeyWithShift& out) const {
  const std::uint32_t lead = burst[i++].code;
  if (lead == 0) return false;  // Ctrl-Space: no PC key
  if (lead <= kDelChar) {
    out = {KeyForCharacter(static_cast<unsigned char>(lead))};
    return true;
  }
  if (utf8_) {
    int extra = 0;
    std::uint32_t c = 0;
    // These are the lead bytes UTF-8 allows; the mask keeps their payload bits. For C3 A9, c
    // starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      c = lead & 0x07;
    }
    // A separate index looks ahead, so a character cut short uses up just its lead byte and the
    // rest is decoded anew.
    std::size_t j = i;
    for (int k = 0; extra > 0 && k < extra; ++k, ++j) {
      if (j >= burst.size() || burst[j].is_key || (burst[j].code & 0xC0) != 0x80) {
        extra = 0;  // cut short: not a character after all
        break;
      }
      c = (c << 6) | (burst[j].code & 0x3F);
    }
    if (extra > 0) {
      i = j;
      const auto mapped = UnicodeToCp437(static_cast<char32_t>(c));
      if (!mapped) return false;
      out = {static_cast<KeyCode>(*mapped)};
      return true;
    }
  }
  // Some terminals send Alt as the high bit: 0xE1 without it is 'a', giving Alt-A. This comes
  // before the Latin-1 mapping, which is left with bytes whose low seven bits are no letter or
  // digit. With UTF-8 on, only bytes that did not form a character get this far.
  if (lead <= kLastLatin1 && AsciiAlphanumeric(lead & ~kMetaBit)) {
    out = {GetAltCode(static_cast<char>(lead & ~kMetaBit)), kbAltShift};
    return true;
  }
  if (utf8_ || lead > kLastLatin1) return false;
  // Without UTF-8 the byte is Latin-1, whose codes are Unicode's.
  const auto mapped = UnicodeToCp437(static_cast<char32_t>(lead));
  if (!mapped) return false;
  out = {static_cast<KeyCode>(*mapped)};
  return true;
}

std::vector<Event> NcursesKeyDecoder::Decode(std::span<const CursesInput> burst) const {
  std::vector<Event> events;
  std::size_t i = 0;
  while (i < burst.size()) {
    const CursesInput& in = burst[i];
    KeyWithShift key;
    if (in.is_key) {
      key = FromKeyCode(static_cast<int>(in.code));
      ++i;
    } else if (in.code == kEscChar) {
      ++i;
      // ESC at the end of the burst, or before another ESC, is the Esc key itself. The second ESC
      // is not used up here, so ESC ESC gives two Esc keys.
      if (i == burst.size() || (!burst[i].is_key && burst[i].code == kEscChar)) {
        key = {kbEsc};
      } else if (!burst[i].is_key && (burst[i].code == '[' || burst[i].code == 'O')) {
        // Drops a sequence curses did not turn into a key code; otherwise its tail would come out
        // as typed characters.
        i = SkipSequence(burst, i);
        continue;
      } else if (burst[i].is_key) {
        key = FromKeyCode(static_cast<int>(burst[i].code));
        key.shift |= kbAltShift;
        ++i;
      } else {
        const std::uint32_t c = burst[i].code;
        ++i;
        // Other characters after ESC, such as punctuation, leave `key` unset, and the test at the
        // end of the loop drops them.
        if (AsciiAlphanumeric(c)) {
          key = {GetAltCode(static_cast<char>(c)), kbAltShift};
        } else if (c < ' ' || c == kDelChar) {
          key = {KeyForCharacter(static_cast<unsigned char>(c)), kbAltShift};
        }
      }
    } else if (!FromBytes(burst, i, key)) {
      continue;
    }
    if (key.key != kbNoKey) events.push_back(Event::Key(key.key, key.shift));
  }
  return events;
}

}  // namespace orvex::tv
