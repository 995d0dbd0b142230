/*
 * Puts keystrokes into a simulated keyboard and checks what the two readers make of them.
 * ReadKeyCode packs a key into one byte, while PlainKeyReader spends two reads on an extended key.
 * KeyPressed only looks, so the tests use it to show that a key is still waiting or that nothing
 * is left over. Keys arrive as simulated time passes, so a queued key is not necessarily visible
 * at once.
 */
#include <gtest/gtest.h>

#include "platform/pc/bios_data_area.h"
#include "platform/pc/ports.h"
#include "platform/pc/scan_codes.h"
#include "screen/key_read.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using test::HeadlessStation;

struct KeyCase {
  const char* name;
  pc::PcKey key;
  bool shift;
  std::uint8_t code;
};

class ReadKeyCodeOf : public testing::TestWithParam<KeyCase> {};

TEST_P(ReadKeyCodeOf, GivesTheCharacterOrTheScanCodePlus128) {
  HeadlessStation station;
  const KeyCase& c = GetParam();
  if (c.shift) {
    station.TypeShiftedKey(c.key);
  } else {
    station.TypeKey(c.key);
  }
  EXPECT_EQ(ReadKeyCode(), c.code);
  // An extended key must be used up by the single read, with no second byte left waiting.
  EXPECT_FALSE(KeyPressed());
}

// An extended key's code is its scan code plus 128: F10 has scan code 68 and gives 196, and
// Shift+F10 has 93 and gives the 221 written out here.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyCodeOf,
    testing::Values(KeyCase{"GreyUp", pc::keys::kUp, false, kKeyUp},
                    KeyCase{"PadUp", pc::keys::kPad8, false, kKeyUp},  // NumLock off
                    KeyCase{"Down", pc::keys::kDown, false, kKeyDown},
                    KeyCase{"Left", pc::keys::kLeft, false, kKeyLeft},
                    KeyCase{"Right", pc::keys::kRight, false, kKeyRight},
                    KeyCase{"Home", pc::keys::kHome, false, kKeyHome},
                    KeyCase{"End", pc::keys::kEnd, false, kKeyEnd},
                    KeyCase{"PgUp", pc::keys::kPageUp, false, kKeyPgUp},
                    KeyCase{"PgDn", pc::keys::kPageDown, false, kKeyPgDn},
                    KeyCase{"F4", pc::keys::kF4, false, kKeyF4},
                    KeyCase{"F10", pc::keys::kF10, false, kKeyF10},
                    KeyCase{"ShiftF1", pc::keys::kF1, true, kKeyShiftF1},
                    KeyCase{"ShiftF10", pc::keys::kF10, true, 221},
                    KeyCase{"Enter", pc::keys::kEnter, false, kKeyEnter},
                    KeyCase{"Esc", pc::keys::kEsc, false, kKeyEsc},
                    KeyCase{"LetterA", pc::keys::kA, false, 'a'},
                    KeyCase{"ShiftedA", pc::keys::kA, true, 'A'}),
    [](const testing::TestParamInfo<KeyCase>& param_info) { return param_info.param.name; });

TEST(ReadKeyCode, WaitsForTheKeyAndReadsKeysInOrder) {
  HeadlessStation station;
  station.TypeKeyAt(3 * pc::kNanosPerSecond, pc::keys::kS);
  station.TypeText("h");
  // Nothing has arrived yet; the read below can return only once the simulated clock has reached 3
  // seconds.
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), 's');
  EXPECT_GE(station.machine().Now(), 3 * pc::kNanosPerSecond);
  EXPECT_EQ(ReadKeyCode(), 'h');
}

TEST(ReadKeyCode, NumLockTurnsTheKeypadIntoDigits) {
  HeadlessStation station;
  pc::PokeByte(pc::bda::kSegment, pc::bda::kKeyboardFlags, pc::bda::kNumLock);
  // Both keys carry scan code 72, so the reader has to tell them apart and apply NumLock to the
  // pad key alone.
  station.TypeKey(pc::keys::kPad8);
  station.TypeKey(pc::keys::kUp);  // the grey key stays an arrow
  EXPECT_EQ(ReadKeyCode(), '8');
  EXPECT_EQ(ReadKeyCode(), kKeyUp);
}

TEST(KeyPressed, SeesAWaitingKeyWithoutTakingIt) {
  HeadlessStation station;
  station.TypeKey(pc::keys::kF4);
  // The key arrives only as simulated time passes, so the loop idles the machine until it is
  // there.
  while (!KeyPressed())
    station.machine().Idle();
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), kKeyF4);
  EXPECT_FALSE(KeyPressed());
}

TEST(PlainKeyReader, GivesAnExtendedKeyAsZeroAndThenItsScanCode) {
  HeadlessStation station;
  station.TypeKey(pc::keys::kUp);
  station.TypeText("h");
  station.TypeKey(pc::keys::kF10);
  PlainKeyReader keys;
  EXPECT_EQ(keys.Read(), 0);
  EXPECT_EQ(keys.Read(), 72);  // the Up arrow's scan code: an "H"
  EXPECT_EQ(keys.Read(), 'h');
  EXPECT_EQ(keys.Read(), 0);
  EXPECT_EQ(keys.Read(), 68);
  // Three keys took five reads, two for each extended key and one for the letter, and nothing is
  // left.
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
}  // namespace orvex
