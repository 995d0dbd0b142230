/*
 * Turns the path in a request into a regular file inside the archive, or refuses it. Find and
 * FindPictureToConvert check the shape of the name first, then hand a candidate path to Inside,
 * which resolves links, compares the result with root_ and fills in the path and stamp. root_ is
 * resolved once, in the constructor; if the directory did not exist then, it is empty and each
 * lookup fails.
 */
#include "web/archive_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>

#include "archive/picture_names.h"

namespace orvex::web {
namespace {

constexpr std::string_view kPngExtension = ".png";
// Tried in this order, so for one stem a FIG goes before a TIF and a TIF before a GIF. Mixed case
// such as ".Fig" is not tried.
constexpr std::string_view kConvertedExtensions[] = {".fig", ".FIG", ".tif",
                                                     ".TIF", ".gif", ".GIF"};

// Given a null buffer, realpath allocates the result, which the unique_ptr frees. A path that
// cannot be resolved gives an empty string.
std::string RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : std::string();
}

// "DAY/NAME" with both of the archive's shapes: the day and the name.
bool SplitArchivePath(std::string_view relative, std::string_view& day, std::string_view& name) {
  const std::size_t slash = relative.find('/');
  if (slash == std::string_view::npos) return false;
  day = relative.substr(0, slash);
  name = relative.substr(slash + 1);
  return archive::IsDayName(day) && archive::IsArchiveFileName(name);
}

// The lambda takes unsigned char because std::tolower is undefined for the negative values a
// signed char can hold.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

ArchiveFiles::ArchiveFiles(const std::string& dir) : root_(RealPath(dir)) {}

bool ArchiveFiles::Inside(const std::string& candidate, ArchiveFile& file) const {
  if (root_.empty()) return false;
  const std::string real = RealPath(candidate);
  // The prefix alone is not enough: with the root "/data/arch", the path "/data/arch2/x" matches
  // it too, but has '2' where the slash must be. The length test goes first, so that this index
  // lies within the path.
  if (real.size() <= root_.size() || real.compare(0, root_.size(), root_) != 0 ||
      real[root_.size()] != '/')
    return false;
  struct stat info {};
  if (::stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  file.path = real;
  file.stamp.size = static_cast<std::uint64_t>(info.st_size);
  file.stamp.modified_ns =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  return true;
}

bool ArchiveFiles::Find(std::string_view relative, ArchiveFile& file) const {
  std::string_view day;
  std::string_view name;
  if (relative != archive::kLatestName && !SplitArchivePath(relative, day, name)) return false;
  return Inside(root_ + "/" + std::string(relative), file);
}

bool ArchiveFiles::FindPictureToConvert(std::string_view relative, ArchiveFile& file) const {
  std::string_view day;
  std::string_view name;
  // IsPictureName has to pass before the name is cut: on a name shorter than the extension the
  // subtraction would wrap round and substr would throw.
  if (!SplitArchivePath(relative, day, name) || !archive::IsPictureName(name) ||
      Lower(name.substr(name.size() - kPngExtension.size())) != kPngExtension)
    return false;
  const std::string stem(name.substr(0, name.size() - kPngExtension.size()));
  for (std::string_view extension : kConvertedExtensions) {
    if (Inside(root_ + "/" + std::string(day) + "/" + stem + std::string(extension), file))
      return true;
  }
  return false;
}

std::string_view ContentTypeOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::string extension = Lower(dot == std::string_view::npos ? "" : name.substr(dot));
  if (extension == ".png") return "image/png";
  if (extension == ".gif") return "image/gif";
  if (extension == ".json") return "application/json";
  if (extension == ".tif") return "image/tiff";
  return "application/octet-stream";
}

}  // namespace orvex::web
