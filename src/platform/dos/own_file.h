// Files the station names itself (the viewer's scratch copy of the page, a
// picture on its way into a device): made exclusively and never through a
// link, in a directory the station owns, held for as long as they are used
// and removed when done.
//
// A file of the name that is already there is not opened: a leftover of
// this user's (a regular file, not a link, its only name, not in use by a
// running station, not empty) is removed and the name made anew; anything
// else (a link, another user's file, a copy a running station holds) is
// left alone, and the file is made under a name of its own beside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::dos {

class OwnFile {
 public:
  OwnFile() = default;
  ~OwnFile();
  OwnFile(OwnFile&& other) noexcept;
  OwnFile& operator=(OwnFile&& other) noexcept;
  OwnFile(const OwnFile&) = delete;
  OwnFile& operator=(const OwnFile&) = delete;

  // Makes `directory` + `name` (the directory with its trailing "/"), for
  // reading and writing, readable by the user only. 0 or the I/O code.
  std::uint16_t Create(const std::string& directory, std::string_view name);
  // Makes a file of a new name in `directory` that ends in `suffix`.
  std::uint16_t CreateUnique(const std::string& directory, std::string_view suffix);

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Closes and removes the file.
  void Remove();

 private:
  std::uint16_t Made(int fd, std::string path);

  std::string path_;
  int fd_ = -1;
};

}  // namespace orvex::dos
