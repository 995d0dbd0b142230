// The viewer's key-menu line, and the sideways shift it ends: a picture
// shifted sideways has the split (the key-menu line) switched off, and the
// menu brings it back.
#pragma once

namespace orvex {

// If SidewaysShifted, switches the split back on; clears SidewaysShifted;
// draws the View Menu for the display kind.
void ShowViewMenu();

}  // namespace orvex
