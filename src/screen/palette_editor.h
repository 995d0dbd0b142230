// The palette editor: changes the colours of the 16 colour numbers live on
// the picture (every change goes straight into the VGA DAC), on a copy of
// the palette it is given; only an ending with CR makes the copy the new
// palette. It also stores the palette as the user's own (the settings
// record's ColourPalette), loads that back, and offers the preset palettes.
// It needs the DAC and does nothing on an EGA.
#pragma once

#include <cstdint>

#include "settings/rgb_palette.h"

namespace orvex {

// What PaletteEditor returns on an EGA.
inline constexpr std::uint8_t kNoPaletteEditor = 255;

// Edits `palette`; returns the key that ended the editor: CR (13) or Esc
// (27), or 255 on an EGA, where nothing else happens.
std::uint8_t PaletteEditor(RgbPalette& palette);

}  // namespace orvex
