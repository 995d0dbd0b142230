// PNG pictures through libpng. Written as a 16-entry palette image, so that
// the colour indices (the grey levels) and the palette both survive; read
// back the same way. Any other PNG is read as grey: its luminance spread
// evenly over the 16 levels, with the grey-ramp palette.
#pragma once

#include <string>

#include "app/station/indexed_picture.h"

namespace orvex {

// False with `error` set to the reason ("file not found (2)", libpng's
// words for a damaged file).
bool ReadPngPicture(const std::string& path, IndexedPicture& picture, std::string& error);
bool WritePngPicture(const std::string& path, const IndexedPicture& picture, std::string& error);

}  // namespace orvex
