/*
 * Checks a frame, hands its packed rows to libpng's simplified writer and returns a failure as a
 * message.
 */
#include "platform/display/png_snapshot.h"

#include <png.h>

#include <cstring>

namespace orvex::display {

SnapshotResult WritePngSnapshot(const Frame& frame, const std::string& path) {
  // Width, height and pixels can be changed separately, and libpng would read past a vector that
  // is too short.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() !=
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return {false, "empty or inconsistent frame"};
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  // The row stride counts components, which equals bytes for 8-bit samples: 1920 at width 640.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, frame.pixels.data(),
                                         frame.row_bytes(), nullptr);
  SnapshotResult result;
  result.ok = ok != 0;
  if (!result.ok) result.message = path + ": " + image.message;
  png_image_free(&image);
  return result;
}

}  // namespace orvex::display
