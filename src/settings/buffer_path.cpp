/*
 * Tests a buffer path by its text first and on disk last, falling back to the station directory
 * with a worded reason; the normaliser adds the ending slash this test demands.
 */
#include "settings/buffer_path.h"

#include <sys/stat.h>

#include "platform/dos/station_dir.h"

namespace orvex {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a directory passes; a failed stat counts as no
  // directory.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HasControlCharacter(std::string_view path) {
  // The unsigned cast keeps bytes from 0x80 up, negative where char is signed, from counting as
  // control characters.
  for (const char c : path)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7F') return true;
  return false;
}

}  // namespace

BufferPlace BufferPlaceFor(std::string_view buffer_path) {
  // Preset to the fallback, so only a path passing every test replaces it.
  BufferPlace place{dos::StationDir(), {}};
  if (buffer_path.empty()) return place;
  const std::string path(buffer_path);
  std::string why;
  if (HasControlCharacter(path)) {
    why = "it holds control characters";
  } else if (path.back() != '/') {
    why = "it does not end in \"/\" as a directory's name does";
  } else if (!IsDirectory(path)) {
    why = "it is not a directory";
  } else {
    place.directory = path;
    return place;
  }
  // A path with control characters is not repeated: it would reach the
  // terminal as they are.
  const std::string named = HasControlCharacter(path) ? std::string() : " \"" + path + "\"";
  place.refusal =
      "the buffer path" + named + " is refused (" + why +
      "); the scratch copy of the page goes to " +
      (place.directory.empty() ? std::string("the current directory") : place.directory);
  return place;
}

std::string NormaliseBufferPath(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

}  // namespace orvex
