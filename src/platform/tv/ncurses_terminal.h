// The terminal a person sits at, through ncurses (wide-character build):
// cells as their Unicode characters in the PC's colours (or bright, reverse
// and normal without colours), keys and the mouse as PC key codes and mouse
// events, a resize as a resize.
#pragma once

#include <memory>

#include "platform/tv/terminal.h"

namespace orvex::tv {

// The terminal on standard input and output.
std::unique_ptr<Terminal> MakeNcursesTerminal();
// The terminal on other descriptors (a pseudo-terminal in a test), of the
// given terminfo type (nullptr: $TERM).
std::unique_ptr<Terminal> MakeNcursesTerminal(int input_fd, int output_fd, const char* term_type);

}  // namespace orvex::tv
