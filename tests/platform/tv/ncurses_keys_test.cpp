// What ncurses hands over, as PC keys: keys it decoded, Esc-prefixed Alt,
// a lone Esc, unknown escape sequences dropped, the meta bit, characters
// outside ASCII.
#include "platform/tv/ncurses_keys.h"

// Feeds bursts of ncurses input to the key decoder and compares the key codes that come out. Chars
// and KeyInput build a burst from raw bytes or from a code ncurses has already decoded, and Codes
// reduces the resulting events to their key codes. A table of cases covers the single decodings,
// and two tests after it look at the shift state and at key codes added at run time. The macro has
// to stand before the curses header, which reads it to decide whether to declare its
// wide-character part.
#define NCURSES_WIDECHAR 1
#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include <string>
#include <vector>

namespace orvex::tv {
namespace {

// The bytes of `text` as ncurses hands them over one by one.
std::vector<CursesInput> Chars(std::string_view text) {
  std::vector<CursesInput> burst;
  // Where char is signed, \xF8 would be -8; the cast keeps it at 248, the byte ncurses delivers.
  for (const char c : text)
    burst.push_back({false, static_cast<unsigned char>(c)});
  return burst;
}

// The true flag marks a decoded key, so that its code is not taken for a character of the same
// number.
CursesInput KeyInput(int code) {
  return {true, static_cast<std::uint32_t>(code)};
}

std::vector<KeyCode> Codes(const std::vector<Event>& events) {
  std::vector<KeyCode> codes;
  for (const Event& e : events)
    codes.push_back(e.keyDown.keyCode);
  return codes;
}

struct Case {
  const char* what;
  std::vector<CursesInput> burst;
  std::vector<KeyCode> keys;
  bool utf8 = true;
};

class DecodeBurst : public testing::TestWithParam<Case> {};

TEST_P(DecodeBurst, GivesTheKeys) {
  const Case& c = GetParam();
  // Each case gets a new decoder, so no state passes from one burst to the next.
  EXPECT_EQ(Codes(NcursesKeyDecoder(c.utf8).Decode(c.burst)), c.keys) << c.what;
}

// A code holds the scan code in its high byte and the character in its low one: 0x1E61 is 1E with
// 'a'. Characters from outside ASCII have no scan code, as 0x82 shows. For a meta byte the top bit
// is taken off: 0xF8 gives 0x78, 'x', so Alt-X, and 0xB1 gives '1', so Alt-1. 0xE6 opens a
// three-byte UTF-8 character, but 'b' cannot continue it, so it becomes Alt-F and 'b' stays a key.
// Some literals are split because a hex escape would swallow a following hex digit, as in \x1b1.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeBurst,
    testing::Values(
        Case{"letters", Chars("aZ"), {0x1E61, 0x2C5A}},
        Case{"Enter, Tab, Backspace", Chars("\r\t\x7f"), {kbEnter, kbTab, kbBack}},
        Case{"a lone Esc", Chars("\x1b"), {kbEsc}},
        Case{"Esc Esc", Chars("\x1b\x1b"), {kbEsc, kbEsc}},
        Case{"Alt-X as Esc x", Chars("\x1bx"), {kbAltX}},
        Case{"Alt-K as Esc K", Chars("\x1bK"), {GetAltCode('k')}},
        Case{"Alt-1",
             Chars("\x1b"
                   "1"),
             {0x7800}},
        Case{
            "F4 and F10 as ncurses keys", {KeyInput(KEY_F(4)), KeyInput(KEY_F(10))}, {kbF4, kbF10}},
        Case{"Ins, Del, the cursor block",
             {KeyInput(KEY_IC), KeyInput(KEY_DC), KeyInput(KEY_UP), KeyInput(KEY_NPAGE)},
             {kbIns, kbDel, kbUp, kbPgDn}},
        Case{"Shift-F1 (F13)", {KeyInput(KEY_F(13))}, {kbShiftF1}},
        Case{"an unknown CSI sequence is dropped whole", Chars("\x1b[99~a"), {0x1E61}},
        Case{"an unknown CSI with parameters", Chars("\x1b[1;9Zb"), {0x3062}},
        Case{"an unknown SS3 sequence", Chars("\x1bOzc"), {0x2E63}},
        Case{"a sequence cut short", Chars("\x1b[12"), {}},
        Case{"UTF-8 box drawing and accents become code page 437",
             Chars("\xE2\x94\x80\xC3\xA9"),
             {0xC4, 0x82}},
        Case{"characters code page 437 lacks are dropped",
             Chars("\xE4\xB8\xAD"
                   "a"),
             {0x1E61}},
        Case{"a meta byte that is no UTF-8 is Alt", Chars("\xF8"), {kbAltX}},
        Case{"a meta letter cut short is Alt",
             Chars("\xE6"
                   "b"),
             {GetAltCode('f'), 0x3062}},
        Case{"a stray continuation byte is a meta digit", Chars("\xB1"), {0x7800}},
        Case{"a meta byte with no character is dropped",
             Chars("\xFF"
                   "c"),
             {0x2E63}},
        Case{"the meta bit without UTF-8", Chars("\xF8"), {kbAltX}, false},
        Case{"without UTF-8 a meta letter wins over Latin-1",
             Chars("\xE9"),
             {GetAltCode('i')},
             false},
        Case{"without UTF-8 other bytes are Latin-1", Chars("\xA3"), {0x9C}, false}));

TEST(DecodeBurst, AltKeepsTheShiftState) {
  const auto events = NcursesKeyDecoder(true).Decode(Chars("\x1bx"));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].keyDown.shiftState, kbAltShift);
}

TEST(DecodeBurst, ExtendedKeyNamesComeFromTheTerminal) {
  NcursesKeyDecoder decoder(true);
  // The code must be added before the burst is decoded; 600 gets its meaning from this call.
  decoder.AddKeyCode(600, {kbCtrlLeft, kbCtrlShift});
  EXPECT_EQ(Codes(decoder.Decode(std::vector<CursesInput>{KeyInput(600)})),
            std::vector<KeyCode>{kbCtrlLeft});
}

}  // namespace
}  // namespace orvex::tv
