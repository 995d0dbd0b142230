// Which display card the emulated PC has: the station's wiring
// (`--display vga|ega|none`), never part of the settings record.
#pragma once

#include <string_view>

namespace orvex::vga {

enum class CardKind { kNone, kEga, kVga };

inline constexpr CardKind kDefaultCardKind = CardKind::kVga;
// Display memory of the card: four planes of a quarter each. A VGA always
// has 256 KB; an EGA had 64 KB and memory expansions of 64 KB up to 256 KB.
inline constexpr unsigned kFullMemoryKb = 256;
inline constexpr unsigned kMemoryStepKb = 64;

// "vga", "ega" or "none"; false for anything else (`kind` unchanged).
bool ParseCardKind(std::string_view text, CardKind& kind);
const char* CardKindName(CardKind kind);

}  // namespace orvex::vga
