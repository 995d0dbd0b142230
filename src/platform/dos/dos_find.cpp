/*
 * Searches one directory by reading it completely up front and then handing out the matches one at
 * a time. FindFirst splits the pattern, filters the entries by name and attributes, sorts what is
 * left into rec.pending and ends by calling FindNext for the first result. FindNext only walks
 * that list, so changes in the directory after FindFirst do not show, and no directory handle
 * stays open between calls.
 */
#include "platform/dos/dos_find.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"

namespace orvex::dos {
namespace {

constexpr int kFirstPackedYear = 1980;
constexpr int kLastPackedYear = 2107;
constexpr std::uint32_t kFirstPacked = (1u << 5 | 1u) << 16;  // 1 January 1980, 00:00:00
constexpr std::uint32_t kLastPacked =
    ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);

// For "*AB" against "AAB" the star first takes nothing, A fits, and B fails on the second A. The
// star then takes one character and matching restarts from there, which succeeds. An earlier star
// never needs another try, because the latest one can absorb whatever follows.
bool MatchFrom(std::string_view pattern, std::string_view name) {
  // Greedy matching with one back-tracking point: the last "*" seen.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

std::uint8_t AttributesOf(const std::string& path, const std::string& name,
                          const struct stat& info) {
  std::uint8_t attr = S_ISDIR(info.st_mode) ? kDirectory : kArchive;
  if (name.front() == '.') attr |= kHidden;
  if (access(path.c_str(), W_OK) != 0) attr |= kReadOnly;
  return attr;
}

// Hidden entries and directories are found only when asked for; the
// read-only and archive bits never hide a file.
bool Wanted(std::uint8_t attr, std::uint8_t asked) {
  // A hidden plain file has 0x22, of which 0x02 restricts. Asking for 0x10 leaves that bit
  // uncovered and the file is skipped; asking for 0x12 finds it.
  const std::uint8_t restricting = attr & (kHidden | kSysFile | kDirectory);
  return (restricting & ~asked) == 0;
}

void Report(SearchRec& rec) {
  // Moves the entry out of the list into the record's own fields, so a search cannot be rewound.
  // The caller must have checked that next is within pending.
  static_cast<FoundFile&>(rec) = std::move(rec.pending[rec.next]);
  ++rec.next;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // Must come before the general matching, which would demand a dot in the name.
  if (pattern == "*.*") return true;
  if (pattern.find_first_of("*?") == std::string_view::npos) return pattern == name;
  return MatchFrom(UpperCase(pattern), UpperCase(name));
}

std::uint32_t PackDosDateTime(std::int64_t unix_seconds) {
  const auto seconds = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return kFirstPacked;
  const int year = local.tm_year + 1900;
  if (year < kFirstPackedYear) return kFirstPacked;
  if (year > kLastPackedYear) return kLastPacked;
  // 15 March 2024, 13:45:31 gives 44 * 512 + 3 * 32 + 15 = 22639 here and 13 * 2048 + 45 * 32 + 15
  // = 28079 for the time; the odd second is lost.
  const auto date = static_cast<std::uint32_t>((year - kFirstPackedYear) << 9 |
                                               (local.tm_mon + 1) << 5 | local.tm_mday);
  const auto time =
      static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return date << 16 | time;
}

std::uint16_t FindFirst(std::string_view pattern, std::uint8_t attributes, SearchRec& rec) {
  // Drops the results of an earlier search, so the pattern must not be a view of text held in rec.
  rec = SearchRec{};
  const PathParts parts = FSplit(pattern);
  const std::string dir = parts.dir.empty() ? "./" : parts.dir;
  const std::string wildcard = parts.name + parts.ext;
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) {
    return errno == ENOENT || errno == ENOTDIR ? kIoPathNotFound : IoCodeFromErrno(errno);
  }
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !MatchesWildcard(wildcard, name)) continue;
    const std::string path = dir + name;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) continue;  // gone meanwhile, or a dangling link
    FoundFile found;
    found.attr = AttributesOf(path, name, info);
    if (!Wanted(found.attr, attributes)) continue;
    found.time = PackDosDateTime(info.st_mtime);
    found.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
    found.name = name;
    found.directory = S_ISDIR(info.st_mode);
    rec.pending.push_back(std::move(found));
  }
  closedir(stream);
  std::sort(rec.pending.begin(), rec.pending.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return FindNext(rec);
}

std::uint16_t FindNext(SearchRec& rec) {
  // At the end rec keeps the last match, and further calls go on answering 18.
  if (rec.next >= rec.pending.size()) return kNoMoreFiles;
  Report(rec);
  return kIoOk;
}

}  // namespace orvex::dos
