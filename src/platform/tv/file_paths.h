// File names as the file and directory dialogs handle them: POSIX paths,
// directories with their trailing "/", wildcards in the last part only.
#pragma once

#include <string>
#include <string_view>

namespace orvex::tv {

// The current directory with a "/" at its end ("/" for the root).
std::string GetCurDir();
// `path` made absolute against `base` (a directory ending in "/"), with "."
// and ".." parts worked out and repeated "/" merged; a trailing "/" stays.
std::string ExpandPath(std::string_view path, std::string_view base);
// Whether the last part of `path` holds "*" or "?".
bool IsWild(std::string_view path);
bool IsDirectory(const std::string& path);
// A name a file could have: its directory exists, its last part is not
// empty, not too long, without control characters or wildcards.
bool ValidFileName(const std::string& path);
// `dir` with a "/" at its end.
std::string WithSlash(std::string_view dir);

}  // namespace orvex::tv
