// How a user names what stands behind a serial port:
//
//   transmitter            the built-in test transmitter sending the test chart
//   transmitter:PICTURE    ... sending a picture file
//   none                   nothing connected
//   audio / audio:DEVICE   the default sound card input, or a named one
//   file:PATH / PATH       an audio file (WAV, FLAC, ...)
//   raw:PATH@RATE          raw signed 16-bit little-endian PCM at RATE Hz
//   -@RATE                 the same on standard input (raw:-@RATE too)
//   serial:DEVICE          a real serial port's DSR line (/dev/ttyS0)
//
// The keywords are matched without regard to case; paths are kept as given.
#pragma once

#include <string>
#include <string_view>

namespace orvex::receiver {

enum class SourceKind { kNone, kTransmitter, kSoundCard, kAudioFile, kRawPcm, kSerial };

struct SourceSpec {
  SourceKind kind = SourceKind::kNone;
  // The picture, sound card, file or serial device; empty for the built-in
  // test chart and the default sound card.
  std::string path;
  double sample_rate_hz = 0;  // raw PCM only
  bool operator==(const SourceSpec&) const = default;
};

inline constexpr double kLowestRawRateHz = 1000;
inline constexpr double kHighestRawRateHz = 1'000'000;

// Returns false with `error` set (and `spec` unchanged) when the text names
// no source.
bool ParseSourceSpec(std::string_view text, SourceSpec& spec, std::string& error);
// The sound card and a serial port deliver their signal as it happens, on
// the host's clock; the others can be replayed on virtual time.
bool IsLiveSource(SourceKind kind);
// The text that parses back to `spec`.
std::string FormatSourceSpec(const SourceSpec& spec);

}  // namespace orvex::receiver
