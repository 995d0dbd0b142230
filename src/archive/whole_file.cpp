#include "archive/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace orvex::archive {
namespace {

std::string ErrnoText(const std::string& path) {
  return path + ": " + std::strerror(errno);
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  std::vector<char> temp_name(temp.begin(), temp.end());
  temp_name.push_back('\0');
  Descriptor file;
  file.fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
  if (file.fd < 0) {
    error = ErrnoText(path);
    return false;
  }
  temp.assign(temp_name.data());
  // Readable by all, as any other file of the archive (mkstemp makes 0600).
  constexpr mode_t kFileMode = 0644;
  bool done =
      ::fchmod(file.fd, kFileMode) == 0 && WriteAll(file.fd, bytes) && ::fsync(file.fd) == 0;
  int failure = done ? 0 : errno;
  if (::close(file.fd) != 0 && done) {
    done = false;
    failure = errno;
  }
  file.fd = -1;
  if (done && ::rename(temp.c_str(), path.c_str()) != 0) {
    done = false;
    failure = errno;
  }
  if (!done) {
    errno = failure;
    error = ErrnoText(path);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool ReadSmallFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error) {
  Descriptor file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) {
    error = ErrnoText(path);
    return false;
  }
  bytes.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = ErrnoText(path);
      return false;
    }
    if (got == 0) return true;
    if (bytes.size() + static_cast<std::size_t>(got) > max_bytes) {
      error = path + ": longer than " + std::to_string(max_bytes) + " bytes";
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace orvex::archive
