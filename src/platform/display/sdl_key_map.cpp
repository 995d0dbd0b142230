/*
 * Translates SDL key positions into PC make codes. PcKeyFor computes the code where both sides
 * number their keys in step, looks letters up by index, and searches kOtherKeys for the rest. The
 * extended flag that Main and Grey set tells apart keys sharing a make code: keypad 7 and Home are
 * both 47h. The caller's key is written just when a match is found.
 */
#include "platform/display/sdl_key_map.h"

#include <array>

namespace orvex::display {
namespace {

// One row of the searched table. The first row with a matching SDL side wins, so a second row for
// the same position would have no effect.
struct Mapping {
  SDL_Scancode sdl;
  pc::PcKey key;
};

// A key sent without the 0xE0 prefix.
constexpr pc::PcKey Main(std::uint8_t code) {
  return pc::PcKey{code, false};
}
// A key sent after 0xE0, such as the right Ctrl, which shares 1Dh with the left one.
constexpr pc::PcKey Grey(std::uint8_t code) {
  return pc::PcKey{code, true};
}

// Letters, digits and F1..F12 are filled in by rule below; these are the rest.
constexpr std::array kOtherKeys{
    Mapping{SDL_SCANCODE_ESCAPE, Main(0x01)},
    Mapping{SDL_SCANCODE_MINUS, Main(0x0C)},
    Mapping{SDL_SCANCODE_EQUALS, Main(0x0D)},
    Mapping{SDL_SCANCODE_BACKSPACE, Main(0x0E)},
    Mapping{SDL_SCANCODE_TAB, Main(0x0F)},
    Mapping{SDL_SCANCODE_LEFTBRACKET, Main(0x1A)},
    Mapping{SDL_SCANCODE_RIGHTBRACKET, Main(0x1B)},
    Mapping{SDL_SCANCODE_RETURN, Main(0x1C)},
    Mapping{SDL_SCANCODE_LCTRL, Main(0x1D)},
    Mapping{SDL_SCANCODE_SEMICOLON, Main(0x27)},
    Mapping{SDL_SCANCODE_APOSTROPHE, Main(0x28)},
    Mapping{SDL_SCANCODE_GRAVE, Main(0x29)},
    Mapping{SDL_SCANCODE_LSHIFT, Main(0x2A)},
    Mapping{SDL_SCANCODE_BACKSLASH, Main(0x2B)},
    Mapping{SDL_SCANCODE_COMMA, Main(0x33)},
    Mapping{SDL_SCANCODE_PERIOD, Main(0x34)},
    Mapping{SDL_SCANCODE_SLASH, Main(0x35)},
    Mapping{SDL_SCANCODE_RSHIFT, Main(0x36)},
    Mapping{SDL_SCANCODE_KP_MULTIPLY, Main(0x37)},
    Mapping{SDL_SCANCODE_LALT, Main(0x38)},
    Mapping{SDL_SCANCODE_SPACE, Main(0x39)},
    Mapping{SDL_SCANCODE_CAPSLOCK, Main(0x3A)},
    Mapping{SDL_SCANCODE_NUMLOCKCLEAR, Main(0x45)},
    Mapping{SDL_SCANCODE_SCROLLLOCK, Main(0x46)},
    Mapping{SDL_SCANCODE_KP_7, Main(0x47)},
    Mapping{SDL_SCANCODE_KP_8, Main(0x48)},
    Mapping{SDL_SCANCODE_KP_9, Main(0x49)},
    Mapping{SDL_SCANCODE_KP_MINUS, Main(0x4A)},
    Mapping{SDL_SCANCODE_KP_4, Main(0x4B)},
    Mapping{SDL_SCANCODE_KP_5, Main(0x4C)},
    Mapping{SDL_SCANCODE_KP_6, Main(0x4D)},
    Mapping{SDL_SCANCODE_KP_PLUS, Main(0x4E)},
    Mapping{SDL_SCANCODE_KP_1, Main(0x4F)},
    Mapping{SDL_SCANCODE_KP_2, Main(0x50)},
    Mapping{SDL_SCANCODE_KP_3, Main(0x51)},
    Mapping{SDL_SCANCODE_KP_0, Main(0x52)},
    Mapping{SDL_SCANCODE_KP_PERIOD, Main(0x53)},
    Mapping{SDL_SCANCODE_NONUSBACKSLASH, Main(0x56)},
    Mapping{SDL_SCANCODE_KP_ENTER, Grey(0x1C)},
    Mapping{SDL_SCANCODE_RCTRL, Grey(0x1D)},
    Mapping{SDL_SCANCODE_KP_DIVIDE, Grey(0x35)},
    Mapping{SDL_SCANCODE_RALT, Grey(0x38)},
    Mapping{SDL_SCANCODE_HOME, Grey(0x47)},
    Mapping{SDL_SCANCODE_UP, Grey(0x48)},
    Mapping{SDL_SCANCODE_PAGEUP, Grey(0x49)},
    Mapping{SDL_SCANCODE_LEFT, Grey(0x4B)},
    Mapping{SDL_SCANCODE_RIGHT, Grey(0x4D)},
    Mapping{SDL_SCANCODE_END, Grey(0x4F)},
    Mapping{SDL_SCANCODE_DOWN, Grey(0x50)},
    Mapping{SDL_SCANCODE_PAGEDOWN, Grey(0x51)},
    Mapping{SDL_SCANCODE_INSERT, Grey(0x52)},
    Mapping{SDL_SCANCODE_DELETE, Grey(0x53)},
};

// Make codes of A..Z in alphabetical order.
constexpr std::array<std::uint8_t, 26> kLetterCodes{
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

bool PcKeyFor(SDL_Scancode s, pc::PcKey& key) {
  // SDL numbers letters alphabetically but make codes follow the keyboard's rows, so an offset
  // alone will not do: B is index 1 and gives 30h.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
    key = Main(kLetterCodes[static_cast<std::size_t>(s - SDL_SCANCODE_A)]);
    return true;
  }
  // SDL orders the digit row 1..9, 0 as the PC does (02h..0Bh).
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) {
    // The 0 key is nine places after 1, giving 02h + 9 = 0Bh.
    key = Main(static_cast<std::uint8_t>(0x02 + (s - SDL_SCANCODE_1)));
    return true;
  }
  // Ten codes in a row from 3Bh: F5 gives 3Bh + 4 = 3Fh.
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) {
    key = Main(static_cast<std::uint8_t>(0x3B + (s - SDL_SCANCODE_F1)));
    return true;
  }
  // These two cannot continue the run above, which ends at 44h: 45h and 46h belong to Num Lock and
  // Scroll Lock.
  if (s == SDL_SCANCODE_F11 || s == SDL_SCANCODE_F12) {
    key = Main(static_cast<std::uint8_t>(0x57 + (s - SDL_SCANCODE_F11)));
    return true;
  }
  for (const Mapping& m : kOtherKeys) {
    if (m.sdl == s) {
      key = m.key;
      return true;
    }
  }
  // Keys in none of the groups, such as Pause or Print Screen, end here with the caller's key
  // untouched, so the result has to be checked before the key is used.
  return false;
}

}  // namespace orvex::display
