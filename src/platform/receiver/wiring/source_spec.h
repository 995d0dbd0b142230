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
// An audio source may name the receiver interface that turns its audio into
// DSR edges: SOURCE,interface=hf|fm|am|squarer (file:x.wav,interface=am). A
// serial port is the original interface itself and takes none. The
// transmitter sends a standard transmission of its own unless options
// after it say otherwise (transmitter_options.h):
// transmitter:chart.png,lpm=240,phasing=black.
//
// The keywords are matched without regard to case; paths are kept as given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/wiring/transmitter_options.h"
#include "platform/status/status.h"

namespace orvex::receiver {

enum class SourceKind { kNone, kTransmitter, kSoundCard, kAudioFile, kRawPcm, kSerial };

struct SourceSpec {
  SourceSpec() = default;
  SourceSpec(SourceKind source_kind, std::string source_path, double rate_hz = 0,
             std::optional<InterfaceKind> wired_interface = {})
      : kind(source_kind),
        path(std::move(source_path)),
        sample_rate_hz(rate_hz),
        interface(wired_interface) {}

  SourceKind kind = SourceKind::kNone;
  // The picture, sound card, file or serial device; empty for the built-in
  // test chart and the default sound card.
  std::string path;
  double sample_rate_hz = 0;  // raw PCM only
  // The interface the wiring names for it; empty: the station's choice.
  std::optional<InterfaceKind> interface;
  // What a transmitter sends other than the standard transmission.
  TransmitterOptions transmitter;
  bool operator==(const SourceSpec&) const = default;
};

inline constexpr double kLowestRawRateHz = 1000;
inline constexpr double kHighestRawRateHz = 1'000'000;

// The longest source text taken: a path's longest, with room for its rate
// and interface. A longer one is refused without being repeated.
inline constexpr std::size_t kMaxSourceSpecLength = 4200;

// A failure saying why (and `spec` unchanged) when the text names no
// source.
Status ParseSourceSpec(std::string_view text, SourceSpec& spec);
// The sound card and a serial port deliver their signal as it happens, on
// the host's clock; the others can be replayed on virtual time.
bool IsLiveSource(SourceKind kind);
// The text that parses back to `spec`.
std::string FormatSourceSpec(const SourceSpec& spec);

}  // namespace orvex::receiver
