/*
 * Cuts a path at its last slash and the file name at its last dot, so that dir + name + ext always
 * gives the path back.
 */
#include "platform/dos/dos_path.h"

namespace orvex::dos {

// "a.b/file.tar.gz" gives "a.b/", "file.tar" and ".gz"; ".profile" has an empty name and is all
// extension.
PathParts FSplit(std::string_view path) {
  PathParts parts;
  const std::size_t slash = path.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  parts.dir = std::string(path.substr(0, name_start));
  const std::string_view file = path.substr(name_start);
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos || file == "." || file == "..") {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.ext = std::string(file.substr(dot));
  }
  return parts;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace orvex::dos
