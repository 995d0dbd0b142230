// Keys typed in a terminal (raw mode) as PC key strokes: characters, control
// characters and the escape sequences of xterm-like terminals and the Linux
// console for the cursor block, F1 to F12 (with Shift, Ctrl and Alt), and
// Alt + character. An Esc that ends the bytes read together is the Esc key.
#pragma once

#include <string_view>
#include <vector>

#include "platform/display/typed_key.h"

namespace orvex::display {

std::vector<TypedKey> DecodeTerminalKeys(std::string_view bytes);

}  // namespace orvex::display
