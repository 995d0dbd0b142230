/*
 * Converts between characters and PC key strokes: TypedKeyForCharacter finds the key and modifiers
 * for a character, and TypeKey plays such a stroke on the emulated keyboard, letting the modifiers
 * go in the reverse of the order they went down.
 */
#include "platform/display/typed_key.h"

#include "platform/pc/keyboard_layout.h"

namespace orvex::display {
namespace {

constexpr char kDelChar = 0x7F;
constexpr char kCtrlA = 0x01;
constexpr char kCtrlZ = 0x1A;

}  // namespace

void TypeKey(pc::KeyboardController& keyboard, const TypedKey& typed) {
  if (typed.ctrl) keyboard.PressKey(pc::keys::kLeftCtrl);
  if (typed.alt) keyboard.PressKey(pc::keys::kLeftAlt);
  if (typed.shift) keyboard.PressKey(pc::keys::kLeftShift);
  keyboard.StrokeKey(typed.key);
  if (typed.shift) keyboard.ReleaseKey(pc::keys::kLeftShift);
  if (typed.alt) keyboard.ReleaseKey(pc::keys::kLeftAlt);
  if (typed.ctrl) keyboard.ReleaseKey(pc::keys::kLeftCtrl);
}

bool TypedKeyForCharacter(char c, TypedKey& typed) {
  typed = TypedKey{};
  // These come before the Ctrl range because they lie inside it: 08h, 09h, 0Ah and 0Dh would
  // otherwise become Ctrl+H, I, J and M.
  switch (c) {
    case '\r':
    case '\n':
      typed.key = pc::keys::kEnter;
      return true;
    case '\t':
      typed.key = pc::keys::kTab;
      return true;
    case '\b':
    case kDelChar:
      typed.key = pc::keys::kBackspace;
      return true;
    default:
      break;
  }
  pc::KeyStroke stroke;
  if (pc::KeyForCharacter(c, stroke)) {
    typed.key = stroke.key;
    typed.shift = stroke.shift;
    return true;
  }
  if (c >= kCtrlA && c <= kCtrlZ) {
    // 03h becomes 'c'. The inner call resets the stroke, so Ctrl is set after it.
    TypedKeyForCharacter(static_cast<char>('a' + (c - kCtrlA)), typed);
    typed.ctrl = true;
    return true;
  }
  return false;
}

}  // namespace orvex::display
