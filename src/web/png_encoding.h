// Images into PNG bytes for the browser (libpng), and the small copies the
// gallery shows.
#pragma once

#include <cstddef>
#include <string>

#include "web/web_image.h"

namespace orvex::web {

// False with `error` set (an image without pixels, libpng's words).
bool EncodePng(const WebImage& image, std::string& png, std::string& error);

// The image at most `max_width` pixels wide, its aspect kept, each pixel the
// mean of those it stands for (in grey when the image is grey or its palette
// is, else in colour). A narrower image keeps its size.
WebImage ShrinkImage(const WebImage& image, std::size_t max_width);

}  // namespace orvex::web
