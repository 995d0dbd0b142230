// Which PC key sits where an SDL scancode (a key position, not a character)
// is: its set-1 make code and whether it is a grey key sent after 0xE0.
#pragma once

#include <SDL2/SDL_scancode.h>

#include "platform/pc/scan_codes.h"

namespace orvex::display {

// False for keys the PC keyboard does not have.
bool PcKeyFor(SDL_Scancode sdl_scancode, pc::PcKey& key);

}  // namespace orvex::display
