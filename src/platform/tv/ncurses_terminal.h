// The terminal a person sits at, through ncurses (wide-character build):
// cells as their Unicode characters in the PC's colours (or bright, reverse
// and normal without colours), keys and the mouse as PC key codes and mouse
// events, a resize as a resize.
#pragma once

#include <memory>
#include <string>

#include "platform/tv/terminal.h"

namespace orvex::tv {

// The terminal on standard input and output.
std::unique_ptr<Terminal> MakeNcursesTerminal();
// The terminal on other descriptors (a pseudo-terminal in a test), of the
// given terminfo type (nullptr: $TERM).
std::unique_ptr<Terminal> MakeNcursesTerminal(int input_fd, int output_fd, const char* term_type);

// Why the text screens cannot be drawn on the terminal at `output_fd` of
// type `term_type` (nullptr: $TERM): not a terminal, a type terminfo does not
// know, or one that cannot place its cursor (TERM=dumb); empty when they can.
std::string TextScreenProblem(int output_fd, const char* term_type);

}  // namespace orvex::tv
