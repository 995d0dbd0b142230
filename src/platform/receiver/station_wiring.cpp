/*
 * Fills a StationWiring, one source for each of the two ports, from a wiring file and from
 * command-line arguments. LoadWiringFile reads the file and hands its text to ParseWiringText;
 * that and TakeWiringArgument pass each port setting to SetWiring, which stores it. A later
 * setting for a port replaces an earlier one, so the order of the calls decides which wins.
 */
#include "platform/receiver/station_wiring.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/receiver/concat.h"

namespace orvex::receiver {
namespace {

std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && space(text.back()))
    text.remove_suffix(1);
  return text;
}

// Which port a key names: 1, 2, or 0 for another key.
int PortOfKey(std::string_view key) {
  // COM2 gives 2; com3 and com10 give 0.
  if (key.size() != 4) return 0;
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (lower(key[0]) != 'c' || lower(key[1]) != 'o' || lower(key[2]) != 'm') return 0;
  return key[3] == '1' ? 1 : key[3] == '2' ? 2 : 0;
}

}  // namespace

const SourceSpec& WiredSource(const StationWiring& wiring, int port) {
  return port == 2 ? wiring.com2 : wiring.com1;
}

bool SetWiring(std::string_view key, std::string_view value, StationWiring& wiring,
               std::string& error) {
  const int port = PortOfKey(key);
  if (port == 0) {
    error = Concat({"\"", key, "\" is not a port: com1 or com2"});
    return false;
  }
  // Parsed into a fresh spec, so a bad value leaves the wiring as it was.
  SourceSpec spec;
  std::string why;
  if (!ParseSourceSpec(value, spec, why)) {
    error = Concat({port == 1 ? "com1: " : "com2: ", why});
    return false;
  }
  (port == 1 ? wiring.com1 : wiring.com2) = std::move(spec);
  return true;
}

bool ParseWiringText(std::string_view text, StationWiring& wiring, std::string& error) {
  bool ok = true;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // On a last line without a newline, end is npos and substr takes the rest. Trim also drops the
    // carriage return of a CRLF ending.
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
    const std::size_t equals = line.find('=');
    std::string why;
    if (equals == std::string_view::npos) {
      why = "expected KEY=VALUE";
    } else {
      const std::string_view key = Trim(line.substr(0, equals));
      std::string_view value = Trim(line.substr(equals + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      // A key that is no port is passed over without error, so the text may hold other settings.
      if (PortOfKey(key) == 0 || SetWiring(key, value, wiring, why)) continue;
    }
    // Only the first error is reported, but reading goes on, so good lines after it still change
    // the wiring even though false is returned.
    if (ok) error = Concat({kWiringFileName, " line ", std::to_string(line_number), ": ", why});
    ok = false;
  }
  return ok;
}

bool LoadWiringFile(const std::string& path, StationWiring& wiring, std::string& error) {
  std::error_code exists_error;
  // A missing file counts as success with nothing changed. When existence cannot be determined,
  // the open below is tried and gives any error.
  if (!std::filesystem::exists(path, exists_error) && !exists_error) return true;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (!ParseWiringText(text.str(), wiring, error)) {
    error = "\"" + path + "\": " + error;
    return false;
  }
  return true;
}

WiringArgument TakeWiringArgument(std::span<char* const> args, std::size_t& index,
                                  StationWiring& wiring, std::string& error) {
  if (index >= args.size() || !args[index]) return WiringArgument::kNotWiring;
  const std::string_view arg = args[index];
  if (!arg.starts_with("--com")) return WiringArgument::kNotWiring;
  const std::size_t equals = arg.find('=');
  // For --com1=x the equals sign is at 6, so 4 characters from 2 on give com1.
  const std::string_view key =
      arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
  // An option such as --compact shares the prefix but names no port, so it is not an error here.
  if (PortOfKey(key) == 0) return WiringArgument::kNotWiring;
  std::string_view value;
  if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  } else if (index + 1 < args.size() && args[index + 1]) {
    // index ends on the value, the last argument used; with the = form it does not move.
    value = args[++index];
  } else {
    error = Concat({"option --", key, " needs a source"});
    return WiringArgument::kError;
  }
  return SetWiring(key, value, wiring, error) ? WiringArgument::kTaken : WiringArgument::kError;
}

}  // namespace orvex::receiver
