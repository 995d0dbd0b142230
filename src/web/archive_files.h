// The files of the archive that the web view hands out, by the path of a
// request (already percent-decoded): "latest.json" or "DAY/NAME" with a day
// folder's name and a picture's, record's or full picture's name, and
// nothing else. The names' shapes leave no room for "..", a slash or a NUL;
// the file's real path (symbolic links followed) must still lie inside the
// archive, and it must be a regular file. Anything else is not found.
#pragma once

#include <string>
#include <string_view>

#include "web/picture_converter.h"

namespace orvex::web {

struct ArchiveFile {
  std::string path;  // real and absolute
  FileStamp stamp;
};

class ArchiveFiles {
 public:
  // `dir` must exist; `root()` is empty when it does not.
  explicit ArchiveFiles(const std::string& dir);

  const std::string& root() const { return root_; }

  bool Find(std::string_view relative, ArchiveFile& file) const;
  // For "DAY/STEM.png" that is not there: the FIG, TIF or GIF of that stem,
  // which is served converted.
  bool FindPictureToConvert(std::string_view relative, ArchiveFile& file) const;

 private:
  bool Inside(const std::string& candidate, ArchiveFile& file) const;

  std::string root_;
};

// The Content-Type of an archive file's name.
std::string_view ContentTypeOf(std::string_view name);

}  // namespace orvex::web
