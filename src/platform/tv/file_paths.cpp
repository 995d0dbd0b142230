/*
 * Joins, tests and resolves POSIX paths for the dialogs, asking the file system only for the
 * current directory and for whether a directory exists. WithSlash gives the directory form the
 * others build on, so a name can be appended directly.
 */
#include "platform/tv/file_paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/dos/dos_path.h"

namespace orvex::tv {

std::string GetCurDir() {
  std::vector<char> buffer(PATH_MAX);
  // Falls back to the root when the current directory cannot be had.
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  return WithSlash(buffer.data());
}

std::string WithSlash(std::string_view dir) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out.push_back('/');
  return out;
}

std::string ExpandPath(std::string_view path, std::string_view base) {
  // An absolute path ignores the base; "b" against "/a" becomes "/a/b".
  const std::string whole = !path.empty() && path.front() == '/'
                                ? std::string(path)
                                : WithSlash(base) + std::string(path);
  return dos::ResolvedPath(whole);
}

bool IsWild(std::string_view path) {
  const auto slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last.find_first_of("*?") != std::string_view::npos;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ValidFileName(const std::string& path) {
  const dos::PathParts parts = dos::FSplit(path);
  const std::string name = parts.name + parts.ext;
  if (name.empty() || name.size() > NAME_MAX || IsWild(name)) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < ' ') return false;
  // The file itself need not exist, just its directory.
  return IsDirectory(parts.dir.empty() ? std::string(".") : parts.dir);
}

}  // namespace orvex::tv
