// The station's small text files of settings (orvex.ini): KEY=VALUE lines
// grouped in [section]s (a line starting with "[" names the section of the
// lines after it), read the same way for every part of the station,
// so that each part takes the keys of its own section. Blank lines and lines
// starting with # or ; are comments; spaces around keys, values and section
// names do not count, and a value in double quotes loses them. Section names
// and keys are compared without regard to case; values are kept as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status/status.h"

namespace orvex::dos {

struct IniEntry {
  int line = 0;         // 1 for the first line of the text
  std::string section;  // as written between the brackets; "" before the first
  std::string key;
  std::string value;
};

struct IniText {
  std::vector<IniEntry> entries;  // in the order of the text
  int bad_line = 0;               // the first line that is none of the above; 0 when there is none

  // The entries of one section ("" for those before any section), in order.
  std::vector<const IniEntry*> Section(std::string_view name) const;
};

// Names compared as the file's keys and sections are: ASCII letters in
// either case.
bool SameIniName(std::string_view a, std::string_view b);

// The largest ini file the station reads: far more than any wiring needs.
inline constexpr std::size_t kMaxIniBytes = 64 * 1024;

IniText ParseIni(std::string_view text);
// A failure when the file exists but cannot be read, or is no regular file
// of at most kMaxIniBytes (a FIFO, a link to /dev/zero); a file that does
// not exist reads as an empty text.
Status ReadIniFile(const std::string& path, IniText& ini);

}  // namespace orvex::dos
