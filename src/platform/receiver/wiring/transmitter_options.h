// What a transmitter source sends instead of the standard transmission,
// named after it in the wiring: transmitter[:PICTURE],KEY=VALUE,...
//
//   lpm=60|120|240           lines per minute (120)
//   ioc=576|288              the start tone: 300 Hz for 576, 675 Hz for 288 (576)
//   black=HZ  white=HZ       the frequencies of black and white (1500, 2300)
//   phasing=white|black|none the colour of the phasing pulse (white)
//   ppm=PPM                  the transmitter's clock error (0)
//   snr=DB                   white noise at this signal-to-noise ratio (none)
//
// The keys are matched without regard to case; what is not given is the
// standard transmission's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/status/status.h"

namespace orvex::receiver {

enum class PhasingChoice { kWhite, kBlack, kNone };

struct TransmitterOptions {
  std::optional<double> lines_per_minute;
  std::optional<int> ioc;
  std::optional<double> black_hz;
  std::optional<double> white_hz;
  std::optional<PhasingChoice> phasing;
  std::optional<double> clock_error_ppm;
  std::optional<double> snr_db;
  bool operator==(const TransmitterOptions&) const = default;
  bool empty() const { return *this == TransmitterOptions{}; }
};

// Whether `key` (without its "=") is one of the options above.
bool IsTransmitterOptionKey(std::string_view key);
// Applies KEY=VALUE; a failure says why the value does not fit.
Status SetTransmitterOption(std::string_view key, std::string_view value,
                            TransmitterOptions& options);
// ",lpm=240,phasing=black": the options given, in the order above.
std::string FormatTransmitterOptions(const TransmitterOptions& options);

// The options' lines for a help text.
extern const char kTransmitterOptionsHelp[];

}  // namespace orvex::receiver
