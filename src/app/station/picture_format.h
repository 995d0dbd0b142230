// Which picture format a file name asks for, by its extension without regard
// to case: the station's own FIG, GIF and TIF, and PNG for everything else.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvex {

enum class PictureFormat { kFig, kGif, kTif, kPng };

std::optional<PictureFormat> PictureFormatOf(std::string_view path);
// ".FIG", ".GIF", ".TIF" or ".PNG": the extension the station's savers append.
std::string_view UpperExtension(PictureFormat format);
// The image-format code (kFormatGif, kFormatFig, kFormatTif) of FIG, GIF and TIF; PNG is
// none of the station's formats and goes through libpng instead.
std::uint8_t ImageFormatCode(PictureFormat format);

}  // namespace orvex
