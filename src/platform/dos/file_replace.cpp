#include "platform/dos/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/dos_file.h"

namespace orvex::dos {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask
// A temporary name left by a program that died is skipped, not reused.
constexpr int kNameAttempts = 16;

// Opens a temporary file of its own beside `path`; -1 with errno set.
int OpenTemporary(const std::string& path, std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = path + ".tmp" + std::to_string(getpid()) + "." + std::to_string(attempt);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::uint16_t WriteAll(int fd, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoCodeFromErrno(errno);
    }
    if (n == 0) return kIoDiskFull;
    done += static_cast<std::size_t>(n);
  }
  return kIoOk;
}

}  // namespace

std::uint16_t ReplaceFile(const std::string& path, std::span<const std::byte> bytes) {
  std::string temporary;
  const int fd = OpenTemporary(path, temporary);
  // The temporary name is new, so a missing name is a missing directory.
  if (fd < 0) return errno == ENOENT ? kIoPathNotFound : IoCodeFromErrno(errno);
  std::uint16_t result = WriteAll(fd, bytes);
  if (result == kIoOk && fsync(fd) != 0) result = IoCodeFromErrno(errno);
  if (close(fd) != 0 && result == kIoOk) result = IoCodeFromErrno(errno);
  if (result == kIoOk && rename(temporary.c_str(), path.c_str()) != 0)
    result = IoCodeFromErrno(errno);
  if (result != kIoOk) unlink(temporary.c_str());
  return result;
}

}  // namespace orvex::dos
