#include "platform/dos/station_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/station_dir.h"

namespace orvex::dos {
namespace {

constexpr mode_t kLockFileMode = 0600;
constexpr std::size_t kMaxHolderText = 20;
constexpr int kAttempts = 8;

// The process number the holder wrote, in words.
std::string HolderOf(int fd) {
  char text[kMaxHolderText + 1] = {};
  const ssize_t n = pread(fd, text, kMaxHolderText, 0);
  std::string digits;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
    digits += text[i];
  return digits.empty() ? "another process" : "process " + digits;
}

// Whether `fd` is still the file of that name: a holder that ended removed
// it, and a lock on the removed file holds nothing.
bool StillNamed(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

StationLock::~StationLock() {
  Release();
}

void StationLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so the directory keeps no trace of it.
  if (state_ == State::kHeld && StillNamed(fd_, path_)) unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
}

StationLock::State StationLock::Take(const std::string& directory) {
  Release();
  holder_.clear();
  if (!directory.empty()) MakeDirectoryPath(directory);
  path_ = directory + kStationLockName;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
    if (fd < 0) {
      holder_ = path_ + ": " + std::strerror(errno);
      return state_ = State::kUnavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error_number = errno;
      holder_ =
          error_number == EWOULDBLOCK ? HolderOf(fd) : path_ + ": " + std::strerror(error_number);
      close(fd);
      return state_ = error_number == EWOULDBLOCK ? State::kElsewhere : State::kUnavailable;
    }
    if (StillNamed(fd, path_)) {
      fd_ = fd;
      break;
    }
    close(fd);
  }
  if (fd_ < 0) {
    holder_ = path_ + ": removed again and again while it was taken";
    return state_ = State::kUnavailable;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd_, pid.data(), pid.size(), 0);
  }
  return state_ = State::kHeld;
}

}  // namespace orvex::dos
