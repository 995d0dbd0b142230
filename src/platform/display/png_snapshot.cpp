/*
 * Has libpng encode a frame into the stream of a file replacement, and commits the replacement
 * only once encoding, flushing and closing have all succeeded. A failure on the way returns a
 * message, with Commit not called.
 */
#include "platform/display/png_snapshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"

namespace orvex::display {
namespace {

std::string Failed(const std::string& path, const std::string& why) {
  return path + ": " + why;
}

SnapshotResult FileFailed(const std::string& path, std::uint16_t code) {
  return {false, Failed(path, dos::IoCodeText(code)), code};
}

}  // namespace

SnapshotResult WritePngSnapshot(const Frame& frame, const std::string& path) {
  // libpng trusts the dimensions it is given, so a shorter pixel vector would be read past its
  // end.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() !=
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return {false, "empty or inconsistent frame"};
  }
  // Replaced whole by the station's rule for writers: a full disk leaves
  // the old picture, a device is written into.
  dos::FileReplacement output;
  if (const std::uint16_t code = output.Open(path); code != 0) return FileFailed(path, code);
  std::FILE* file = output.NewStream();
  if (file == nullptr) return {false, Failed(path, std::strerror(errno))};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  // Cleared so that a non-zero value after a failed write belongs to that write; if it is still
  // zero, libpng's own message is reported.
  errno = 0;
  const int ok =
      png_image_write_to_stdio(&image, file, 0, frame.pixels.data(), frame.row_bytes(), nullptr);
  SnapshotResult result;
  if (!ok) {
    result.message = Failed(path, errno != 0 ? std::strerror(errno) : image.message);
  } else if (std::fflush(file) != 0 || std::ferror(file)) {
    result.message = Failed(path, std::strerror(errno));
  }
  png_image_free(&image);
  // Closing can still report a write error, so it is checked before the commit. An earlier message
  // is kept, being nearer the cause.
  if (std::fclose(file) != 0 && result.message.empty())
    result.message = Failed(path, std::strerror(errno));
  if (!result.message.empty()) return result;
  if (const std::uint16_t code = output.Commit(); code != 0) return FileFailed(path, code);
  result.ok = true;
  return result;
}

}  // namespace orvex::display
