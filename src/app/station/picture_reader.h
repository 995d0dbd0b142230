// Reading a picture file into memory, without the page: the station's own
// FIG, GIF and TIF readers over the file, PNG through libpng. What the test
// transmitter sends and what a received picture is compared with.
#pragma once

#include <cstddef>
#include <string>

#include "app/station/indexed_picture.h"
#include "app/station/picture_format.h"
#include "platform/status/status.h"

namespace orvex {

// A failure gives the reason ("not a GIF87a file (250)").
Status ReadPictureFile(const std::string& path, PictureFormat format, IndexedPicture& picture);

struct PictureSize {
  std::size_t width = 0;   // pixels a line
  std::size_t height = 0;  // lines
};

// The size a picture file's header gives (a PNG is read whole); a failure
// when it cannot be read.
Status ReadPictureSize(const std::string& path, PictureFormat format, PictureSize& size);

}  // namespace orvex
