#include "platform/dos/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos_file.h"
#include "platform/dos/new_name.h"
#include "platform/dos/numbered_name.h"

namespace orvex::dos {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask
constexpr mode_t kPermissionBits = 07777;
// As the kernel's own limit on the links of one path.
constexpr int kMaxLinks = 40;
constexpr int kNameAttempts = 100;
constexpr std::string_view kNameStart = ".orvex-";
// The links the kernel keeps for a process's descriptors.
constexpr std::string_view kDescriptorLinks = "/proc/";

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file of its own beside `target`, made exclusively; -1 with errno.
int CreateBeside(const std::string& target, std::string_view suffix, std::string& name) {
  const std::string directory = DirectoryOf(target) + "/";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = directory + std::string(kNameStart) + RandomNameLetters() + std::string(suffix);
    const int fd =
        open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A device opened for writing as it is. A FIFO without a reader gives ENXIO
// at once instead of waiting for one. Appending, so that a descriptor of
// the program's that leads to a file (a shell's >>) keeps what it holds.
int OpenDevice(const std::string& path) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// A file system that cannot flush a file (a pipe-like one) does not make
// the write fail.
bool FlushFailed(int fd) {
  return fsync(fd) != 0 && errno != EINVAL && errno != EROFS;
}

// Whether the link `path` lies among the kernel's links of a process (its
// directory, after the links on the way, is under /proc).
bool InDescriptorLinks(const std::string& path) {
  char* real = realpath(DirectoryOf(path).c_str(), nullptr);
  if (real == nullptr) return false;
  const bool inside = std::string_view(real).starts_with(kDescriptorLinks);
  std::free(real);
  return inside;
}

}  // namespace

std::uint16_t FindOutputTarget(const std::string& name, OutputTarget& target) {
  target = OutputTarget{};
  std::string path = name;
  for (int link = 0; link <= kMaxLinks; ++link) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
      // A name not there yet (or a directory on the way missing, which the
      // open says).
      target.path = path;
      return kIoOk;
    }
    if (!S_ISLNK(info.st_mode)) {
      target.path = path;
      target.exists = true;
      target.mode = info.st_mode & kPermissionBits;
      if (S_ISDIR(info.st_mode)) return kIoAccessDenied;
      target.kind = S_ISREG(info.st_mode) ? OutputKind::kFile : OutputKind::kDevice;
      return kIoOk;
    }
    // One of the program's own descriptors (/dev/stdout, /dev/fd/1 lead
    // here): what the caller handed over is written into, as a shell's
    // redirection expects, and opened by its name.
    if (InDescriptorLinks(path)) {
      target.path = name;
      target.exists = true;
      target.kind = OutputKind::kDevice;
      return kIoOk;
    }
    std::array<char, 4096> text{};
    const ssize_t length = readlink(path.c_str(), text.data(), text.size() - 1);
    if (length < 0) return IoCodeFromErrno(errno);
    const std::string leads_to(text.data(), static_cast<std::size_t>(length));
    path = leads_to.front() == '/' ? leads_to : DirectoryOf(path) + "/" + leads_to;
  }
  return kIoPathNotFound;  // as ELOOP
}

FileReplacement::~FileReplacement() {
  Abandon();
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)),
      write_path_(std::move(other.write_path_)),
      kind_(other.kind_),
      fd_(other.fd_),
      waiting_(other.waiting_) {
  other.fd_ = -1;
  other.waiting_ = false;
}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    Abandon();
    target_ = std::move(other.target_);
    write_path_ = std::move(other.write_path_);
    kind_ = other.kind_;
    fd_ = other.fd_;
    waiting_ = other.waiting_;
    other.fd_ = -1;
    other.waiting_ = false;
  }
  return *this;
}

std::uint16_t FileReplacement::Open(const std::string& name, std::string_view suffix, mode_t mode) {
  Abandon();
  OutputTarget found;
  if (const std::uint16_t code = FindOutputTarget(name, found); code != kIoOk) return code;
  target_ = found.path;
  kind_ = found.kind;
  if (kind_ == OutputKind::kDevice) {
    fd_ = OpenDevice(target_);
    if (fd_ < 0) return IoCodeFromErrno(errno);
    write_path_ = target_;
    return kIoOk;
  }
  if (found.exists && access(target_.c_str(), W_OK) != 0) return IoCodeFromErrno(errno);
  fd_ = CreateBeside(target_, suffix, write_path_);
  // The new name is new, so a missing name is a missing directory.
  if (fd_ < 0) return errno == ENOENT ? kIoPathNotFound : IoCodeFromErrno(errno);
  if (mode != kKeepMode) {
    fchmod(fd_, mode & kPermissionBits);
  } else if (found.exists) {
    fchmod(fd_, found.mode);
  }
  return kIoOk;
}

std::uint16_t FileReplacement::OpenNew(const std::string& name, std::string_view suffix) {
  Abandon();
  target_ = name;
  kind_ = OutputKind::kFile;
  fd_ = CreateBeside(target_, suffix, write_path_);
  if (fd_ < 0) return errno == ENOENT ? kIoPathNotFound : IoCodeFromErrno(errno);
  return kIoOk;
}

std::uint16_t FileReplacement::Retarget(const std::string& name) {
  if (!is_open() || writes_into()) return kIoFileNotOpen;
  OutputTarget found;
  if (const std::uint16_t code = FindOutputTarget(name, found); code != kIoOk) return code;
  if (found.kind != OutputKind::kFile) return kIoAccessDenied;
  if (found.exists && access(found.path.c_str(), W_OK) != 0) return IoCodeFromErrno(errno);
  target_ = found.path;
  return kIoOk;
}

std::FILE* FileReplacement::NewStream() const {
  if (!is_open()) {
    errno = EBADF;
    return nullptr;
  }
  const int copy = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  std::FILE* stream = fdopen(copy, "wb");
  if (stream == nullptr) close(copy);
  return stream;
}

std::uint16_t FileReplacement::Write(std::span<const std::byte> bytes) {
  if (!is_open()) return kIoFileNotOpen;
  return WriteAllTo(fd_, bytes);
}

std::uint16_t FileReplacement::Commit() {
  if (!is_open()) return kIoFileNotOpen;
  std::uint16_t result = kIoOk;
  if (!writes_into() && FlushFailed(fd_)) result = IoCodeFromErrno(errno);
  // The descriptor is gone even when close reports an error.
  if (close(fd_) != 0 && result == kIoOk) result = IoCodeFromErrno(errno);
  fd_ = -1;
  if (writes_into()) return result;
  if (result == kIoOk && std::rename(write_path_.c_str(), target_.c_str()) != 0)
    result = IoCodeFromErrno(errno);
  if (result != kIoOk) unlink(write_path_.c_str());
  return result;
}

std::uint16_t FileReplacement::CommitAsNew(const std::string& name) {
  if (writes_into()) return kIoAccessDenied;
  if (is_open()) {
    std::uint16_t result = FlushFailed(fd_) ? IoCodeFromErrno(errno) : kIoOk;
    if (close(fd_) != 0 && result == kIoOk) result = IoCodeFromErrno(errno);
    fd_ = -1;
    if (result != kIoOk) {
      unlink(write_path_.c_str());
      return result;
    }
    waiting_ = true;
  }
  if (!waiting_) return kIoFileNotOpen;
  const std::uint16_t result = RenameNoReplace(write_path_, name);
  if (result == kIoFileExists) return result;
  waiting_ = false;
  if (result != kIoOk) unlink(write_path_.c_str());
  target_ = name;
  return result;
}

void FileReplacement::Abandon() {
  if (waiting_) {
    waiting_ = false;
    unlink(write_path_.c_str());
  }
  if (!is_open()) return;
  close(fd_);
  fd_ = -1;
  if (!writes_into()) unlink(write_path_.c_str());
}

std::uint16_t WriteAllTo(int fd, std::span<const std::byte> bytes) {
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

std::uint16_t ReplaceFile(const std::string& path, std::span<const std::byte> bytes, mode_t mode) {
  FileReplacement file;
  if (const std::uint16_t code = file.Open(path, {}, mode); code != kIoOk) return code;
  if (const std::uint16_t code = file.Write(bytes); code != kIoOk) return code;
  return file.Commit();
}

}  // namespace orvex::dos
