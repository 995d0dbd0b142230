// Which way a terminal draws pictures, from what it answers.
#include "platform/display/terminal_graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::display {
namespace {

// Reply strings, written out as a terminal would send them, go through the functions that choose a
// way of drawing, tell whether the answers are complete, and separate replies from typed keys.
// Each works from the string alone, so no terminal is needed. The device attributes reply comes
// last and ends in c, which is why it marks the end of the answers. The last test covers names and
// the choice of colours.
struct ReplyCase {
  const char* what;
  std::string reply;
  TerminalGraphics way;
};

TEST(TerminalGraphics, TheWayToDrawFollowsTheTerminalsReplies) {
  const std::string kitty_ok = "\x1b_Gi=31;OK\x1b\\";
  // Attribute 4 means sixel only behind a first number such as 62 or 63, and is compared as a
  // whole number: ?62;4c gives sixel, while ?1;4c and ?62;44c give symbols.
  const ReplyCase cases[] = {
      {"xterm -ti vt340", "\x1b[?63;1;2;4;6;9;15;16;22;28;29c", TerminalGraphics::kSixel},
      {"a VT220-class terminal with sixel", "\x1b[?62;4c", TerminalGraphics::kSixel},
      {"DA1 without sixel (tmux)", "\x1b[?1;2c", TerminalGraphics::kSymbols},
      {"a VT420 without sixel", "\x1b[?64;1;2;6;9;15;18;21;22c", TerminalGraphics::kSymbols},
      {"a VT100's option bits are no attributes", "\x1b[?1;4c", TerminalGraphics::kSymbols},
      {"attribute 44 is not 4", "\x1b[?62;44c", TerminalGraphics::kSymbols},
      {"kitty answers its query first", kitty_ok + "\x1b[?62;c", TerminalGraphics::kKitty},
      {"kitty over one that has sixel too", kitty_ok + "\x1b[?62;4c", TerminalGraphics::kKitty},
      {"another image's error is no answer", "\x1b_Gi=7;ENOENT\x1b\\\x1b[?62;c",
       TerminalGraphics::kSymbols},
      {"no reply at all", "", TerminalGraphics::kSymbols},
      {"only typed keys", "jk\x1b[A", TerminalGraphics::kSymbols},
  };
  for (const ReplyCase& c : cases)
    EXPECT_EQ(ChooseTerminalGraphics(c.reply), c.way) << c.what;
}

TEST(TerminalGraphics, TheTerminalHasAnsweredOnceItsDeviceAttributesAreComplete) {
  EXPECT_FALSE(TerminalAnswered(""));
  EXPECT_FALSE(TerminalAnswered("\x1b_Gi=31;OK\x1b\\"));  // DA1 comes after it
  // Without the final c the list may still be growing: this 4 could yet become 44.
  EXPECT_FALSE(TerminalAnswered("\x1b[?62;4"));
  EXPECT_TRUE(TerminalAnswered("\x1b[?62;4c"));
  EXPECT_TRUE(TerminalAnswered("q\x1b[?1;2c"));  // a key typed before the reply
}

TEST(TerminalGraphics, KeysTypedWhileTheTerminalAnswersAreKept) {
  // The up arrow starts with Esc [ just as the attributes reply does, so that prefix alone must
  // not get it removed.
  EXPECT_EQ(WithoutTerminalReplies("a\x1b_Gi=31;OK\x1b\\b\x1b[?62;4c\x1b[A"), "ab\x1b[A");
  EXPECT_EQ(WithoutTerminalReplies("\x1b[?62;4c"), "");
  EXPECT_EQ(WithoutTerminalReplies("\x1b"), "\x1b");  // Esc typed alone
}

TEST(TerminalGraphics, NamesAndColours) {
  TerminalGraphics way = TerminalGraphics::kSymbols;
  ASSERT_TRUE(ParseTerminalGraphics("sixel", way));
  EXPECT_EQ(way, TerminalGraphics::kSixel);
  ASSERT_TRUE(ParseTerminalGraphics("kitty", way));
  EXPECT_EQ(TerminalGraphicsName(way), "kitty");
  EXPECT_FALSE(ParseTerminalGraphics("iterm", way));
  // A name that is refused leaves the earlier value, kitty, in place.
  EXPECT_EQ(way, TerminalGraphics::kKitty);

  // The first argument decides when it asks for direct colour, even with a null second one.
  // Otherwise the second is looked at, and xterm-direct gives only 256 colours.
  EXPECT_EQ(CellColoursFor("truecolor", "xterm"), CellColours::kDirect);
  EXPECT_EQ(CellColoursFor("24bit", nullptr), CellColours::kDirect);
  EXPECT_EQ(CellColoursFor(nullptr, "tmux-256color"), CellColours::k256);
  EXPECT_EQ(CellColoursFor("", "xterm-direct"), CellColours::k256);
  EXPECT_EQ(CellColoursFor(nullptr, "linux"), CellColours::k16);
  EXPECT_EQ(CellColoursFor(nullptr, nullptr), CellColours::k16);
}

}  // namespace
}  // namespace orvex::display
