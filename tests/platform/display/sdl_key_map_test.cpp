/*
 * Checks the mapping from SDL scancodes, which name key positions, to PC scan codes with a flag
 * for the E0h prefix. A parameterised test runs once for each table entry, and a plain test covers
 * keys with no PC counterpart.
 */
#include "platform/display/sdl_key_map.h"

#include <gtest/gtest.h>

namespace orvex::display {
namespace {

struct MapCase {
  SDL_Scancode sdl;
  std::uint8_t code;
  bool extended;
};

class SdlKeyMap : public testing::TestWithParam<MapCase> {};

TEST_P(SdlKeyMap, GivesThePcKeyAtThatPosition) {
  pc::PcKey key;
  // The assert ends the case on a refusal, so the key is compared only after PcKeyFor has accepted
  // the scancode.
  ASSERT_TRUE(PcKeyFor(GetParam().sdl, key));
  EXPECT_EQ(key.scan, GetParam().code);
  EXPECT_EQ(key.extended, GetParam().extended);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyMap,
    testing::Values(MapCase{SDL_SCANCODE_A, 0x1E, false}, MapCase{SDL_SCANCODE_Z, 0x2C, false},
                    MapCase{SDL_SCANCODE_S, 0x1F, false}, MapCase{SDL_SCANCODE_1, 0x02, false},
                    MapCase{SDL_SCANCODE_0, 0x0B, false}, MapCase{SDL_SCANCODE_F1, 0x3B, false},
                    MapCase{SDL_SCANCODE_F4, 0x3E, false}, MapCase{SDL_SCANCODE_F10, 0x44, false},
                    MapCase{SDL_SCANCODE_F12, 0x58, false},
                    MapCase{SDL_SCANCODE_RETURN, 0x1C, false},
                    MapCase{SDL_SCANCODE_ESCAPE, 0x01, false},
                    MapCase{SDL_SCANCODE_KP_8, 0x48, false},  // keypad Up: no prefix
                    MapCase{SDL_SCANCODE_UP, 0x48, true},     // grey Up: after E0h
                    MapCase{SDL_SCANCODE_PAGEDOWN, 0x51, true},
                    MapCase{SDL_SCANCODE_KP_ENTER, 0x1C, true},
                    MapCase{SDL_SCANCODE_RCTRL, 0x1D, true}));

// The instantiated suite above runs as Keys/SdlKeyMap, so this plain test can use the bare name
// without a clash.
TEST(SdlKeyMap, KeysThePcDoesNotHaveAreRefused) {
  pc::PcKey key;
  EXPECT_FALSE(PcKeyFor(SDL_SCANCODE_F13, key));
  EXPECT_FALSE(PcKeyFor(SDL_SCANCODE_AUDIOPLAY, key));
}

}  // namespace
}  // namespace orvex::display
