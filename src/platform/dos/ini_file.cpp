/*
 * Turns settings text into a flat list of entries, each carrying its section, so the entries of a
 * section that appears twice are still found together. Duplicate keys are all kept, in order. A
 * file is read whole under a size limit before it is parsed.
 */
#include "platform/dos/ini_file.h"

#include <algorithm>

#include "platform/dos/small_file.h"

namespace orvex::dos {
namespace {

std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  return text;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsComment(std::string_view line) {
  // front() needs a non-empty line, so the caller tests for that first.
  return line.front() == '#' || line.front() == ';';
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

std::vector<const IniEntry*> IniText::Section(std::string_view name) const {
  std::vector<const IniEntry*> found;
  // The pointers lead into entries, so they last only as long as this object lives and its list is
  // unchanged.
  for (const IniEntry& entry : entries)
    if (SameIniName(entry.section, name)) found.push_back(&entry);
  return found;
}

IniText ParseIni(std::string_view text) {
  IniText ini;
  std::string section;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    if (line.empty() || IsComment(line)) continue;
    if (line.front() == '[') {
      // In [net] the closing bracket is at 4, so 3 characters are taken; without one the count
      // runs past the end and substr takes the rest.
      section = Trim(line.substr(1, line.find(']') - 1));
      continue;
    }
    // Only the first = splits: A=B=C gives key A and value B=C.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      if (ini.bad_line == 0) ini.bad_line = line_number;
      continue;
    }
    ini.entries.push_back({line_number, section, std::string(Trim(line.substr(0, equals))),
                           std::string(Unquoted(Trim(line.substr(equals + 1))))});
  }
  return ini;
}

Status ReadIniFile(const std::string& path, IniText& ini) {
  // Cleared first, so a missing or refused file leaves no old entries behind.
  ini = IniText{};
  const SmallFile file = ReadSmallFile(path, kMaxIniBytes);
  if (file.refusal == SmallFileRefusal::kMissing) return {};
  if (file.refusal != SmallFileRefusal::kNone)
    return Status::Failed("cannot read \"" + path + "\": " + file.why);
  ini = ParseIni(file.bytes);
  return {};
}

}  // namespace orvex::dos
