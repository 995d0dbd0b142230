// Looking for files: find-first and find-next over one directory with a
// wildcard pattern, as a file dialog and the schedule use them. The pattern's
// last part may hold "*" and "?", compared without regard to case; "*.*"
// matches every name, also one without a dot. A last part without wildcards
// is the name of the file to be opened and matches only itself, exactly as
// spelt. Entries come in name order.
//
// Attributes work as with DOS: plain files are always found (their read-only
// and archive bits do not restrict the search); hidden entries (names that
// begin with ".") and directories only when the search asks for them. "." and
// ".." are never reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::dos {

inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSysFile = 0x04;
inline constexpr std::uint8_t kVolumeId = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
inline constexpr std::uint8_t kAnyFile = 0x3F;

// DOS's answer when nothing (more) matches.
inline constexpr std::uint16_t kNoMoreFiles = 18;

struct FoundFile {
  std::uint8_t attr = 0;
  std::uint32_t time = 0;  // packed DOS date-time of the last change, local time
  std::int64_t size = 0;   // bytes
  std::string name;        // the name only, as the directory spells it
  bool directory = false;
};

// The current match, and the ones still to come.
struct SearchRec : FoundFile {
  std::vector<FoundFile> pending;
  std::size_t next = 0;
};

// Returns 0 with the first match in `rec`, 18 when nothing matches, 3 when the
// directory part of the pattern does not exist, 5 when it may not be read.
std::uint16_t FindFirst(std::string_view pattern, std::uint8_t attributes, SearchRec& rec);
// Returns 0 with the next match in `rec`, 18 when there is none.
std::uint16_t FindNext(SearchRec& rec);

// Whether `name` fits the wildcard `pattern` ("*" any run, "?" one
// character), compared in upper case; a pattern without wildcards matches
// only the same name.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The packed DOS date-time: date in the high word ((year - 1980) * 512 +
// month * 32 + day), time in the low word (hour * 2048 + minute * 32 +
// second / 2). Times outside 1980..2107 give its first or last moment.
std::uint32_t PackDosDateTime(std::int64_t unix_seconds);

}  // namespace orvex::dos
