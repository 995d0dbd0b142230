/*
 * Fills a StationWiring from ini text, a file or command-line arguments. Each route ends in
 * SetWiring, which turns a key into a port and a value into a SourceSpec. Later settings overwrite
 * earlier ones, so the caller's order of calls decides which route wins.
 */
#include "platform/receiver/wiring/station_wiring.h"

#include "platform/receiver/wiring/concat.h"

namespace orvex::receiver {
namespace {

// The ports' keys stand at the top of the file or in [ports].
constexpr std::string_view kPortsSection = "ports";

bool InPortSection(const dos::IniEntry& entry) {
  return entry.section.empty() || dos::SameIniName(entry.section, kPortsSection);
}

// Which port a key names: 1, 2, or 0 for another key.
int PortOfKey(std::string_view key) {
  if (dos::SameIniName(key, "com1")) return 1;
  if (dos::SameIniName(key, "com2")) return 2;
  return 0;
}

}  // namespace

const SourceSpec& WiredSource(const StationWiring& wiring, int port) {
  // The result refers into `wiring` and lives no longer than it does.
  return port == 2 ? wiring.com2 : wiring.com1;
}

Status SetWiring(std::string_view key, std::string_view value, StationWiring& wiring) {
  const int port = PortOfKey(key);
  if (port == 0) return Status::Failed(Concat({"\"", key, "\" is not a port: com1 or com2"}));
  // The value is parsed into a local, so a bad one leaves the port's present source in place.
  SourceSpec spec;
  if (const Status parsed = ParseSourceSpec(value, spec); !parsed)
    return Status::Failed(Concat({port == 1 ? "com1: " : "com2: ", parsed.text}));
  (port == 1 ? wiring.com1 : wiring.com2) = std::move(spec);
  return {};
}

Status ApplyWiring(const dos::IniText& ini, StationWiring& wiring) {
  int bad_line = ini.bad_line;
  std::string why = "expected KEY=VALUE";
  for (const dos::IniEntry& entry : ini.entries) {
    // Skipped before SetWiring, which would report a key that is no port as a failure.
    if (!InPortSection(entry) || PortOfKey(entry.key) == 0) continue;
    Status set = SetWiring(entry.key, entry.value, wiring);
    if (set) continue;
    if (bad_line == 0 || entry.line < bad_line) {
      bad_line = entry.line;
      why = std::move(set.text);
    }
  }
  if (bad_line == 0) return {};
  return Status::Failed(Concat({kWiringFileName, " line ", std::to_string(bad_line), ": ", why}));
}

Status ParseWiringText(std::string_view text, StationWiring& wiring) {
  return ApplyWiring(dos::ParseIni(text), wiring);
}

Status LoadWiringFile(const std::string& path, StationWiring& wiring) {
  dos::IniText ini;
  if (Status read = dos::ReadIniFile(path, ini); !read) return read;
  if (const Status applied = ApplyWiring(ini, wiring); !applied)
    return Status::Failed("\"" + path + "\": " + applied.text);
  return {};
}

WiringArgument TakeWiringArgument(std::span<char* const> args, std::size_t& index,
                                  StationWiring& wiring, Status& error) {
  if (index >= args.size() || !args[index]) return WiringArgument::kNotWiring;
  const std::string_view arg = args[index];
  if (!arg.starts_with("--com")) return WiringArgument::kNotWiring;
  const std::size_t equals = arg.find('=');
  // In "--com1=audio" the equals sign is at 6, so the key is the 4 characters from 2, "com1", and
  // the value starts at 7.
  const std::string_view key =
      arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
  // An option such as "--comment" passes the prefix test above but names no port, so it is left to
  // the caller.
  if (PortOfKey(key) == 0) return WiringArgument::kNotWiring;
  std::string_view value;
  if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  } else if (index + 1 < args.size() && args[index + 1]) {
    // The next word is taken even if it starts with a dash, since "-@8000" is a source. `index`
    // has moved on even when SetWiring then fails.
    value = args[++index];
  } else {
    error = Status::Failed(Concat({"option --", key, " needs a source"}));
    return WiringArgument::kError;
  }
  error = SetWiring(key, value, wiring);
  return error ? WiringArgument::kTaken : WiringArgument::kError;
}

}  // namespace orvex::receiver
