/*
 * Finds the per-user directory for settings from the environment or, failing that, the user
 * database, and creates it one path component at a time. The directory it returns ends in a slash
 * so that a file name can be appended directly, and an empty result stands for the current
 * directory.
 */
#include "platform/dos/station_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos/dos_file.h"

namespace orvex::dos {
namespace {

constexpr mode_t kNewDirectoryMode = 0700;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string WithSlash(std::string path) {
  // An empty path stays empty; a slash added to it would name the root.
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string HomeDir() {
  std::string home = Variable("HOME");
  if (!home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit; 16384 bytes are used then. pw_dir points into this
  // buffer, so it is copied before returning.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    home = found->pw_dir;
  }
  return home;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string StationDir() {
  const std::string own = Variable("ORVEX_HOME");
  if (!own.empty()) return WithSlash(own);
  const std::string config = Variable("XDG_CONFIG_HOME");
  if (!config.empty()) return WithSlash(config) + "orvex/";
  const std::string home = HomeDir();
  if (home.empty()) return {};
  return WithSlash(home) + ".config/orvex/";
}

std::uint16_t MakeDirectoryPath(std::string_view path) {
  std::string partial;
  std::size_t position = 0;
  while (position < path.size()) {
    std::size_t next = path.find('/', position);
    if (next == std::string_view::npos) next = path.size();
    // For "/a/b/" the prefixes are "", "/a" and "/a/b"; the first is skipped, and the loop ends
    // after the last slash.
    partial = std::string(path.substr(0, next));
    position = next + 1;
    if (partial.empty() || IsDirectory(partial)) continue;  // the root, or already there
    if (mkdir(partial.c_str(), kNewDirectoryMode) == 0) continue;
    const int error = errno;
    if (error == EEXIST) {
      if (IsDirectory(partial)) continue;  // made by someone else meanwhile
      return kIoPathNotFound;              // a file stands in the way
    }
    return error == ENOENT ? kIoPathNotFound : IoCodeFromErrno(error);
  }
  return kIoOk;
}

std::uint16_t EnsureStationDir() {
  const std::string dir = StationDir();
  return dir.empty() ? kIoOk : MakeDirectoryPath(dir);
}

}  // namespace orvex::dos
