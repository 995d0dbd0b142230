// The station's own readers (FIG, GIF, TIF, and PNG through libpng) as the
// web view's PictureDecoder: a picture of the archive read into memory,
// without the page, for the browser to be sent as PNG.
#pragma once

#include <string>

#include "web/web_image.h"

namespace orvex {

bool ReadWebPicture(const std::string& path, web::WebImage& image, std::string& error);

}  // namespace orvex
