// A key as a person types it at the window or the terminal: the PC key and
// the modifier keys held with it. Typing one sends, through the keyboard
// controller, the modifiers down, the key down and up, the modifiers up.
#pragma once

#include "platform/pc/keyboard_controller.h"
#include "platform/pc/scan_codes.h"

namespace orvex::display {

struct TypedKey {
  pc::PcKey key;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const TypedKey&) const = default;
};

void TypeKey(pc::KeyboardController& keyboard, const TypedKey& typed);

// The key that types `c` on a US keyboard: printable characters, Enter (CR
// or LF), Tab, Backspace (BS or DEL), Esc and Ctrl+A..Z (01h..1Ah); false when
// no key gives it.
bool TypedKeyForCharacter(char c, TypedKey& typed);

}  // namespace orvex::display
