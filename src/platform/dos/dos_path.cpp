/*
 * Works on path names as text; only FExpand asks the system anything, and then just for the
 * current directory. It makes a relative name start at the root and hands it to ResolvedPath,
 * which rebuilds it part by part.
 */
#include "platform/dos/dos_path.h"

#include <limits.h>
#include <unistd.h>

#include <vector>

namespace orvex::dos {

PathParts FSplit(std::string_view path) {
  PathParts parts;
  const std::size_t slash = path.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  parts.dir = std::string(path.substr(0, name_start));
  const std::string_view file = path.substr(name_start);
  // The last dot counts: "/a/b.tar.gz" splits into "/a/", "b.tar" and ".gz", while ".cfg" has an
  // empty name and the extension ".cfg".
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos || file == "." || file == "..") {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.ext = std::string(file.substr(dot));
  }
  return parts;
}

std::string ResolvedPath(std::string_view whole) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    const std::string_view part = whole.substr(start, end - start);
    if (part == "..") {
      // With nothing left to remove, ".." stays at the root. "/a/./b/../c" leaves the parts "a"
      // and "c".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  std::string full = "/";
  for (std::size_t i = 0; i < parts.size(); ++i)
    full += parts[i] + (i + 1 < parts.size() ? "/" : "");
  // Tested on the original text, since the parts no longer show it: "/a/b/.." becomes "/a/".
  const bool trailing =
      !whole.empty() && (whole.back() == '/' || whole.ends_with("/.") || whole.ends_with("/.."));
  if (trailing && full.back() != '/') full += '/';
  return full;
}

std::string FExpand(std::string_view path) {
  std::string whole(path);
  if (whole.empty() || whole.front() != '/') {
    // A current directory that has gone (or a name longer than a path may
    // be) has no full name: the name stays as it was given, rather than
    // one that leads to another file.
    std::vector<char> buffer(PATH_MAX);
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return whole;
    // A current directory of "/" gives a double slash here, whose empty part ResolvedPath drops.
    whole = std::string(buffer.data()) + "/" + whole;
  }
  return ResolvedPath(whole);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace orvex::dos
