// The palette editor's fixed palettes, reached with Shift+F1 to Shift+F10
// (PresetPalettes[0] to [9]) and Ctrl+F1 ([10]).
#pragma once

#include <array>
#include <cstddef>

#include "settings/rgb_palette.h"

namespace orvex {

inline constexpr std::size_t kPresetPaletteCount = 11;

extern const std::array<RgbPalette, kPresetPaletteCount> PresetPalettes;

}  // namespace orvex
