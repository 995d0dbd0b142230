// Reading a picture file into memory, without the page: the format's own
// load steps (those the loaders run in their frame) take the header's line
// count and palette, then the lines go to a sink of the caller's. What the
// command line converts, compares and transmits.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/picture_lines.h"
#include "settings/rgb_palette.h"

namespace orvex {

class ImageReadSink : public PictureLineSink {
 public:
  // The picture's line count and palette, before any line.
  virtual void Begin(std::uint16_t lines, const RgbPalette& palette) = 0;
};

// Reads file `name` in the format of code `format` (format_steps.h).
// Returns 0 or the result code of the loaders (an I/O code, the format
// rejections 250..254, a GIF's undefined codes). A picture whose header
// says it has no lines reads none.
std::uint16_t ReadImageFile(std::string_view name, std::uint8_t format, ImageReadSink& sink);

}  // namespace orvex
