#include "platform/display/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::display {
namespace {

KeyStroke Key(std::uint8_t code, bool extended = false) {
  return KeyStroke{code, extended};
}
KeyStroke Shifted(KeyStroke k) {
  k.shift = true;
  return k;
}
KeyStroke Ctrl(KeyStroke k) {
  k.ctrl = true;
  return k;
}
KeyStroke Alt(KeyStroke k) {
  k.alt = true;
  return k;
}

struct SequenceCase {
  std::string bytes;
  KeyStroke stroke;
};

class TerminalSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(TerminalSequence, GivesOneStroke) {
  const auto strokes = DecodeTerminalKeys(GetParam().bytes);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0], GetParam().stroke);
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalSequence,
                         testing::Values(SequenceCase{"a", Key(0x1E)},
                                         SequenceCase{"A", Shifted(Key(0x1E))},
                                         SequenceCase{"?", Shifted(Key(0x35))},
                                         SequenceCase{"\r", Key(scan::kEnter)},
                                         SequenceCase{"\x1b", Key(scan::kEsc)},
                                         SequenceCase{"\x7f", Key(scan::kBackspace)},
                                         SequenceCase{"\x03", Ctrl(Key(0x2E))},  // Ctrl+C
                                         SequenceCase{"\x1b[A", Key(scan::kUp, true)},
                                         SequenceCase{"\x1bOB", Key(scan::kDown, true)},
                                         SequenceCase{"\x1b[D", Key(scan::kLeft, true)},
                                         SequenceCase{"\x1b[5~", Key(scan::kPgUp, true)},
                                         SequenceCase{"\x1b[1~", Key(scan::kHome, true)},
                                         SequenceCase{"\x1b[F", Key(scan::kEnd, true)},
                                         SequenceCase{"\x1bOP", Key(scan::kF1)},
                                         SequenceCase{"\x1bOS", Key(0x3E)},  // F4
                                         SequenceCase{"\x1b[21~", Key(scan::kF10)},
                                         SequenceCase{"\x1b[[D", Key(0x3E)},  // Linux console F4
                                         SequenceCase{"\x1b[1;2P", Shifted(Key(scan::kF1))},
                                         SequenceCase{"\x1b[1;5P", Ctrl(Key(scan::kF1))},
                                         SequenceCase{"\x1b[21;2~", Shifted(Key(scan::kF10))},
                                         SequenceCase{"\x1bx", Alt(Key(0x2D))}));

TEST(TerminalKeys, SeveralKeysInOneRead) {
  const auto strokes = DecodeTerminalKeys("h\x1b[Cs\x1b");
  ASSERT_EQ(strokes.size(), 4u);
  EXPECT_EQ(strokes[0], Key(0x23));
  EXPECT_EQ(strokes[1], Key(scan::kRight, true));
  EXPECT_EQ(strokes[2], Key(0x1F));
  EXPECT_EQ(strokes[3], Key(scan::kEsc));
}

TEST(TerminalKeys, UnknownAndCutSequencesGiveNothing) {
  EXPECT_TRUE(DecodeTerminalKeys("\x1b[99~").empty());
  EXPECT_TRUE(DecodeTerminalKeys("\x1b[1;").empty());
  EXPECT_TRUE(DecodeTerminalKeys("\xc3\xa9").empty());  // UTF-8 é: no PC key gives it
}

TEST(PcKeyStroke, BytesOfAShiftedGreyKeyWrapTheKeyInTheModifier) {
  KeyStroke up{scan::kUp, true};
  up.shift = true;
  EXPECT_EQ(ScanCodeBytes(up), (std::vector<std::uint8_t>{0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xAA}));
  EXPECT_EQ(ScanCodeBytes(KeyStroke{0x1E}), (std::vector<std::uint8_t>{0x1E, 0x9E}));
}

}  // namespace
}  // namespace orvex::display
