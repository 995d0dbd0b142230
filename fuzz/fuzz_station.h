// A headless station for the reader fuzz targets: the program's station on
// virtual time with a VGA card, the receiver parameters derived from the
// built-in settings and the screen image open, and an in-memory file that each input is written to
// before a loader reads it by name, as the viewer does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/rgb_palette.h"

namespace orvex::fuzz {

using Loader = std::uint16_t (*)(std::string_view name, std::uint8_t applyPalette,
                                 RgbPalette& palette);

// Loads `size` bytes as a picture file with `loader`; the station is made on
// the first call and kept for the process.
std::uint16_t LoadBytes(Loader loader, const std::uint8_t* data, std::size_t size);

}  // namespace orvex::fuzz
