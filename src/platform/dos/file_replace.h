// The one rule by which every writer of the station treats the name it
// writes to (picture files, printer streams, screenshots, the settings):
//
//  - A regular file, or a name not yet taken, is replaced whole. The bytes
//    go into a new file of its own beside it (created exclusively in the
//    same directory), which is flushed to the disk and renamed over the name
//    once complete. Until then the old file is as it was: a write that fails
//    (a full disk), an abandoned write or a program that dies leaves it so,
//    and the new file is removed. The new file takes the old one's
//    permission bits (for a new name, 0666 less the umask). A file the user
//    may not write is refused (5), as DOS refuses a read-only file.
//  - A device, FIFO or socket (a printer, /dev/null, a pipe) is written
//    into, never replaced. A FIFO that nobody reads is not waited for: it
//    is refused at once (152, not ready).
//  - A symbolic link is followed to the end of its chain: what it leads to
//    is written by the two rules above (a file is replaced in its own
//    directory, and the link stays a link); a link that leads to no file
//    makes that file. A name for one of the program's descriptors
//    (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written into, whatever
//    it stands for, as a shell's redirection expects.
//  - A directory is refused (5).
//
// Every step reports the run time's I/O code (dos_file.h).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace orvex::dos {

enum class OutputKind {
  kFile,    // replaced whole (or made)
  kDevice,  // written into
};

struct OutputTarget {
  std::string path;  // the name after its links; the name itself when it is none
  OutputKind kind = OutputKind::kFile;
  bool exists = false;
  mode_t mode = 0;  // an existing file's permission bits
};

// Where writing `name` leads. 0, or 3 (a link chain that does not end),
// 5 (a directory).
std::uint16_t FindOutputTarget(const std::string& name, OutputTarget& target);

// One write of a name by the rule above: Open, write to fd(), Commit. A
// replacement that is not committed is abandoned when it ends.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Opens `name` for writing (a new file for reading too). The new file's
  // name ends in `suffix` (for writers that look at it); `mode`, when not
  // kKeepMode, gives it those permission bits instead of the old file's.
  // 0 or the code.
  static constexpr mode_t kKeepMode = static_cast<mode_t>(-1);
  std::uint16_t Open(const std::string& name, std::string_view suffix = {},
                     mode_t mode = kKeepMode);
  // A new file beside `name`, to take a name that nothing has at the end
  // (CommitAsNew): whatever has the name (a file, a link, a device) is
  // never written into nor replaced. 0 or the code.
  std::uint16_t OpenNew(const std::string& name, std::string_view suffix = {});
  bool is_open() const { return fd_ >= 0; }
  // The new file is complete and closed, waiting for a name (CommitAsNew
  // found its name taken).
  bool is_waiting() const { return waiting_; }
  int fd() const { return fd_; }
  // A device: the bytes go straight into it, and there is no new file.
  bool writes_into() const { return kind_ == OutputKind::kDevice; }
  // Where the bytes go meanwhile: the new file, or the device.
  const std::string& write_path() const { return write_path_; }
  // The name that the new file replaces at the end (after its links).
  const std::string& target() const { return target_; }
  // Another name for the new file to replace, in the same file system.
  std::uint16_t Retarget(const std::string& name);

  // A stdio stream of its own on the file, for a library that writes
  // through one (closing it leaves the replacement open); null with errno
  // set when none can be had.
  std::FILE* NewStream() const;
  // Writes all of `bytes` at the file's position; 101 when the disk is full.
  std::uint16_t Write(std::span<const std::byte> bytes);
  // Flushes the new file to the disk and renames it over the name (a
  // device: closes it). 0 or the code of the step that failed, in which
  // case the old file is as it was.
  std::uint16_t Commit();
  // Flushes and closes the new file (when still open) and gives it the name
  // `name` in its directory only when nothing has that name: 0; 80 when
  // something has, and the new file then waits (is_waiting) for another
  // name or Abandon; or the code of the step that failed, and the new file
  // is gone.
  std::uint16_t CommitAsNew(const std::string& name);
  // Closes and removes the new file; the old one stays as it was.
  void Abandon();

 private:
  std::string target_;
  std::string write_path_;
  OutputKind kind_ = OutputKind::kFile;
  int fd_ = -1;
  bool waiting_ = false;
};

// Writes `bytes` as the whole content of `path` by the rule above.
std::uint16_t ReplaceFile(const std::string& path, std::span<const std::byte> bytes,
                          mode_t mode = FileReplacement::kKeepMode);

// Writes all of `bytes` to `fd`: 0, or the I/O code (101 when nothing more
// fits).
std::uint16_t WriteAllTo(int fd, std::span<const std::byte> bytes);

}  // namespace orvex::dos
