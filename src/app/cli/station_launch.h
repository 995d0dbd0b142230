// Bare `orvex`: the station itself, in the terminal it runs in.
#pragma once

#include <span>

namespace orvex {

// The station's options: --com1 SOURCE, --com2 SOURCE (over the wiring file
// orvex.ini), --display vga|ega|none, --graphics auto|window|terminal|headless,
// --terminal-graphics sixel|kitty|symbols and
// --lpt1 WIRING. Returns the exit code: 0 after the quit command, 1 without
// a supported graphics card, 2 when the graphics driver cannot be
// registered or the options are wrong.
int RunStation(std::span<char* const> args);

// The options' lines for the program's --help.
extern const char kStationOptionsHelp[];

}  // namespace orvex
