#include "platform/display/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::display {
namespace {

TypedKey Key(pc::PcKey key) {
  return TypedKey{key};
}
TypedKey Key(std::uint8_t code) {
  return TypedKey{pc::PcKey{code}};
}
// The modifier helpers take and return the stroke by value, so they can be nested around Key
// without changing a shared one.
TypedKey Shifted(TypedKey k) {
  k.shift = true;
  return k;
}
TypedKey Ctrl(TypedKey k) {
  k.ctrl = true;
  return k;
}
TypedKey Alt(TypedKey k) {
  k.alt = true;
  return k;
}

struct SequenceCase {
  std::string bytes;
  TypedKey stroke;
};

class TerminalSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(TerminalSequence, GivesOneStroke) {
  const auto strokes = DecodeTerminalKeys(GetParam().bytes);
  // An assert, because strokes[0] must not be read when nothing was decoded.
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0], GetParam().stroke);
}

// The number after the semicolon is 1 plus the modifiers, with Shift counting 1 and Ctrl 4: 2
// means Shift and 5 means Ctrl. A control code is the letter's place in the alphabet, so 03h is
// Ctrl+C.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalSequence,
    testing::Values(
        SequenceCase{"a", Key(0x1E)}, SequenceCase{"A", Shifted(Key(0x1E))},
        SequenceCase{"?", Shifted(Key(0x35))}, SequenceCase{"\r", Key(pc::keys::kEnter)},
        SequenceCase{"\x1b", Key(pc::keys::kEsc)}, SequenceCase{"\x7f", Key(pc::keys::kBackspace)},
        SequenceCase{"\x03", Ctrl(Key(0x2E))},  // Ctrl+C
        SequenceCase{"\x1b[A", Key(pc::keys::kUp)}, SequenceCase{"\x1bOB", Key(pc::keys::kDown)},
        SequenceCase{"\x1b[D", Key(pc::keys::kLeft)},
        SequenceCase{"\x1b[5~", Key(pc::keys::kPageUp)},
        SequenceCase{"\x1b[1~", Key(pc::keys::kHome)}, SequenceCase{"\x1b[F", Key(pc::keys::kEnd)},
        SequenceCase{"\x1bOP", Key(pc::keys::kF1)}, SequenceCase{"\x1bOS", Key(0x3E)},  // F4
        SequenceCase{"\x1b[21~", Key(pc::keys::kF10)},
        SequenceCase{"\x1b[[D", Key(0x3E)},  // Linux console F4
        SequenceCase{"\x1b[1;2P", Shifted(Key(pc::keys::kF1))},
        SequenceCase{"\x1b[1;5P", Ctrl(Key(pc::keys::kF1))},
        SequenceCase{"\x1b[21;2~", Shifted(Key(pc::keys::kF10))},
        SequenceCase{"\x1bx", Alt(Key(0x2D))}));

// The C ends the arrow sequence, so the s after it is a key of its own. The last escape byte has
// nothing behind it and counts as the Esc key.
TEST(TerminalKeys, SeveralKeysInOneRead) {
  const auto strokes = DecodeTerminalKeys("h\x1b[Cs\x1b");
  ASSERT_EQ(strokes.size(), 4u);
  EXPECT_EQ(strokes[0], Key(0x23));
  EXPECT_EQ(strokes[1], Key(pc::keys::kRight));
  EXPECT_EQ(strokes[2], Key(0x1F));
  EXPECT_EQ(strokes[3], Key(pc::keys::kEsc));
}

TEST(TerminalKeys, UnknownAndCutSequencesGiveNothing) {
  EXPECT_TRUE(DecodeTerminalKeys("\x1b[99~").empty());
  // The cut sequence is dropped whole; it does not turn into Esc followed by the characters typed
  // out.
  EXPECT_TRUE(DecodeTerminalKeys("\x1b[1;").empty());
  EXPECT_TRUE(DecodeTerminalKeys("\xc3\xa9").empty());  // UTF-8 é: no PC key gives it
}

// A terminal's answer that arrives after its question was given up on (or
// a reply nobody asked for) must not type keys: an Esc from it would end the
// screen on show.
TEST(TerminalKeys, TerminalRepliesAmongTheKeysTypeNothing) {
  const char* const replies[] = {
      "\x1b[?62;4;22c",                // device attributes
      "\x1b_Gi=31;OK\x1b\\",           // kitty's graphics answer
      "\x1bP1$r0m\x1b\\",              // a device control string
      "\x1b]11;rgb:0000/0000/0000\a",  // a colour, ended by BEL
      "\x1b[?1;2;2S",                  // xterm's graphics attributes
  };
  for (const char* reply : replies) {
    const auto strokes = DecodeTerminalKeys(std::string("a") + reply + "b");
    ASSERT_EQ(strokes.size(), 2u) << reply + 1;
    EXPECT_EQ(strokes[0], Key(0x1E));
    EXPECT_EQ(strokes[1], Key(0x30));
  }
  // Alone, Esc P is still Alt+P.
  ASSERT_EQ(DecodeTerminalKeys("\x1bP").size(), 1u);
  EXPECT_TRUE(DecodeTerminalKeys("\x1bP")[0].alt);
}

}  // namespace
}  // namespace orvex::display
