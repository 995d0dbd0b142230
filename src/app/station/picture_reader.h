// Reading a picture file into memory, without the page: the station's own
// FIG, GIF and TIF readers over the file, PNG through libpng. What the test
// transmitter sends and what a received picture is compared with.
#pragma once

#include <cstddef>
#include <string>

#include "app/station/indexed_picture.h"
#include "app/station/picture_format.h"

namespace orvex {

// False with `error` set to the reason ("not a GIF87a file (250)").
bool ReadPictureFile(const std::string& path, PictureFormat format, IndexedPicture& picture,
                     std::string& error);

struct PictureSize {
  std::size_t width = 0;   // pixels a line
  std::size_t height = 0;  // lines
};

// The size a picture file's header gives (a PNG is read whole); false with
// `error` set when it cannot be read.
bool ReadPictureSize(const std::string& path, PictureFormat format, PictureSize& size,
                     std::string& error);

}  // namespace orvex
