#include "platform/dos/own_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_file.h"
#include "platform/dos/new_name.h"

namespace orvex::dos {
namespace {

constexpr mode_t kOwnFileMode = 0600;
constexpr int kNameAttempts = 100;

int CreateExclusively(const std::string& path) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnFileMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Whether the file at `path` is a leftover of this user's that no running
// station holds: it may be removed.
bool IsLeftover(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // A file just made by another station is still empty before it takes its
  // lock; it is not taken for a leftover.
  const bool leftover = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        info.st_uid == geteuid() && info.st_nlink == 1 && info.st_size > 0 &&
                        flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return leftover;
}

// The code for a failed creation: a missing name is a missing directory.
std::uint16_t CreateError(int error_number) {
  return error_number == ENOENT ? kIoPathNotFound : IoCodeFromErrno(error_number);
}

}  // namespace

OwnFile::~OwnFile() {
  Remove();
}

OwnFile::OwnFile(OwnFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
  other.fd_ = -1;
}

OwnFile& OwnFile::operator=(OwnFile&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::uint16_t OwnFile::Made(int fd, std::string path) {
  fd_ = fd;
  path_ = std::move(path);
  // Held while it is used, so that no other station takes it for a leftover.
  flock(fd_, LOCK_EX | LOCK_NB);
  return kIoOk;
}

std::uint16_t OwnFile::Create(const std::string& directory, std::string_view name) {
  Remove();
  const std::string path = directory + std::string(name);
  int fd = CreateExclusively(path);
  int error_number = errno;
  if (fd < 0 && error_number == EEXIST && IsLeftover(path) && unlink(path.c_str()) == 0) {
    fd = CreateExclusively(path);
    error_number = errno;
  }
  if (fd >= 0) return Made(fd, path);
  if (error_number != EEXIST) return CreateError(error_number);
  return CreateUnique(directory, "-" + std::string(name));
}

std::uint16_t OwnFile::CreateUnique(const std::string& directory, std::string_view suffix) {
  Remove();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = directory + RandomNameLetters() + std::string(suffix);
    const int fd = CreateExclusively(path);
    if (fd >= 0) return Made(fd, std::move(path));
    if (errno != EEXIST) return CreateError(errno);
  }
  return kIoAccessDenied;
}

void OwnFile::Remove() {
  if (!is_open()) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
}

}  // namespace orvex::dos
