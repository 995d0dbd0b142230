// The six entry points that move the picture between the page and a file.
// Loads take the full file name and fill `palette` (all zero when the load
// fails before the header is read); saves take the name without extension
// (empty for a name made from the date and time), the horizontal offset in
// pixels (0 to 640) and the palette to store. All return the result code: 0,
// an I/O code (1..255, with the readers' rejections 250..254), or 1026.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/rgb_palette.h"

namespace orvex {

std::uint16_t LoadFigImage(std::string_view name, std::uint8_t applyPalette, RgbPalette& palette);
std::uint16_t LoadGifImage(std::string_view name, std::uint8_t applyPalette, RgbPalette& palette);
std::uint16_t LoadTifImage(std::string_view name, std::uint8_t applyPalette, RgbPalette& palette);

std::uint16_t SaveFigImage(std::string_view name, std::uint16_t offset, const RgbPalette& palette);
std::uint16_t SaveGifImage(std::string_view name, std::uint16_t offset, const RgbPalette& palette);
std::uint16_t SaveTifImage(std::string_view name, std::uint16_t offset, const RgbPalette& palette);

}  // namespace orvex
