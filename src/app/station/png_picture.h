// PNG pictures through libpng. Written as a 16-entry palette image, so that
// the colour indices (the grey levels) and the palette both survive; read
// back the same way. Any other PNG is read as grey: its luminance spread
// evenly over the 16 levels, with the grey-ramp palette.
#pragma once

#include <cstddef>
#include <string>

#include "app/station/indexed_picture.h"
#include "platform/status/status.h"

namespace orvex {

// The largest picture read into memory, checked against the file's header
// before anything is allocated: a few bytes of PNG can declare 100,000 x
// 100,000 pixels.
inline constexpr std::size_t kMaxPictureSide = 16384;
inline constexpr std::size_t kMaxPicturePixels = std::size_t{1} << 26;  // 64 Mi

// Empty when a picture of that size may be read, else the refusal in
// words.
std::string PictureSizeRefusal(std::size_t width, std::size_t height);

// A failure gives the reason ("file not found (2)", libpng's
// words for a damaged file, a picture larger than the limit above).
Status ReadPngPicture(const std::string& path, IndexedPicture& picture);
// Only the size from the header.
Status ReadPngSize(const std::string& path, std::size_t& width, std::size_t& height);
Status WritePngPicture(const std::string& path, const IndexedPicture& picture);

}  // namespace orvex
