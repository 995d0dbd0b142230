// The station's wiring: which source stands behind COM1 and COM2. Set by the
// options --com1 SOURCE and --com2 SOURCE, or by the keys com1=SOURCE and
// com2=SOURCE in the text file orvex.ini in the station directory (the
// command line wins). By default the test transmitter is on COM1 and the
// sound card on COM2.
//
// orvex.ini is read as the station's ini files are (platform/dos/ini_file.h).
// The ports' keys stand at the top of the file, before any section, or in
// the section [ports]; other sections belong to other parts of the station,
// as do keys this part does not know, and are left alone.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/ini_file.h"
#include "platform/receiver/wiring/source_spec.h"

namespace orvex::receiver {

inline constexpr std::string_view kWiringFileName = "orvex.ini";

struct StationWiring {
  SourceSpec com1{SourceKind::kTransmitter, {}, 0};
  SourceSpec com2{SourceKind::kSoundCard, {}, 0};
  bool operator==(const StationWiring&) const = default;
};

// The source for port 1 or 2 (any other number: COM1, as the receiver does).
const SourceSpec& WiredSource(const StationWiring& wiring, int port);

// Applies "com1" or "com2" = value. A failure when the key is not a port or
// the value names no source.
Status SetWiring(std::string_view key, std::string_view value, StationWiring& wiring);

// Applies the com1 and com2 entries of an orvex.ini text. Every good entry is
// applied; a failure names the first bad line (one that is no KEY=VALUE, or
// a port's value that names no source).
Status ApplyWiring(const dos::IniText& ini, StationWiring& wiring);
Status ParseWiringText(std::string_view text, StationWiring& wiring);
// The same for a file; a file that does not exist leaves the wiring as it is
// and is no error.
Status LoadWiringFile(const std::string& path, StationWiring& wiring);

enum class WiringArgument { kNotWiring, kTaken, kError };
// Looks at args[index]: --com1 SOURCE, --com2 SOURCE or --com1=SOURCE. When
// it is one, applies it, moves `index` onto its last word and returns kTaken;
// kError with `error` saying why.
WiringArgument TakeWiringArgument(std::span<char* const> args, std::size_t& index,
                                  StationWiring& wiring, Status& error);

}  // namespace orvex::receiver
