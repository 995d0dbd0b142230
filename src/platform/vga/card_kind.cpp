/*
 * Turns card kinds into words and back; matching is exact, so "VGA" is refused, and each name
 * given out parses back to the same kind.
 */
#include "platform/vga/card_kind.h"

namespace orvex::vga {

bool ParseCardKind(std::string_view text, CardKind& kind) {
  if (text == "vga") {
    kind = CardKind::kVga;
  } else if (text == "ega") {
    kind = CardKind::kEga;
  } else if (text == "none") {
    kind = CardKind::kNone;
  } else {
    return false;
  }
  return true;
}

const char* CardKindName(CardKind kind) {
  switch (kind) {
    case CardKind::kVga:
      return "vga";
    case CardKind::kEga:
      return "ega";
    case CardKind::kNone:
      break;
  }
  return "none";
}

}  // namespace orvex::vga
