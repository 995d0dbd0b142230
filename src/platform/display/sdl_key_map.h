// Which PC key sits where an SDL scancode (a key position, not a character)
// is: its set-1 make code and whether it is a grey key sent after 0xE0.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>

namespace orvex::display {

struct PcKey {
  std::uint8_t scan_code = 0;
  bool extended = false;
};

// False for keys the PC keyboard does not have.
bool PcKeyFor(SDL_Scancode sdl_scancode, PcKey& key);

}  // namespace orvex::display
