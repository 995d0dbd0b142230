// What the receiver's live auto keeps between runs, in a small file of its
// own in the station directory beside orvex.ini (never in the 164-byte
// settings record, whose layout is fixed): whether the receiver is set to
// auto, and for each wiring the timer clock that made its lines straight,
// so that a transmission without phasing is straight too (a receiver's
// sound card drifts the same way every day).
//
//   # Written by the station: the receiver's live auto.
//   [receiver]
//   auto = on
//   [clocks]
//   clock = 1193290 audio
//   clock = 1193203 file:FAX.wav
//
// A clock line gives the clock in Hz, then the wiring as the options name
// it (its interface left out: the clock is the source's).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/receiver/wiring/source_spec.h"
#include "platform/status/status.h"

namespace orvex {

inline constexpr std::string_view kAutoMemoryFileName = "auto.ini";

struct AutoMemory {
  bool receiver_auto = false;
  std::vector<std::pair<std::string, std::int32_t>> clocks;  // wiring, clock in Hz

  std::optional<std::int32_t> ClockFor(const std::string& wiring) const;
  void Remember(const std::string& wiring, std::int32_t clock);
  bool operator==(const AutoMemory&) const = default;
};

// The key a wiring's clock is kept under.
std::string ClockKey(const receiver::SourceSpec& spec);

std::string FormatAutoMemory(const AutoMemory& memory);
// Lines it does not know are left out; a clock outside the hardware
// dialog's range is no clock.
AutoMemory ParseAutoMemory(std::string_view text);

// The file in the station directory `dir` (with its trailing "/"). A
// missing file is an empty memory; a failure says why one that exists
// cannot be read.
Status LoadAutoMemory(const std::string& dir, AutoMemory& memory);
// Written whole (a temporary file renamed over it), the directory made when
// it is missing; the run-time I/O code.
std::uint16_t SaveAutoMemory(const std::string& dir, const AutoMemory& memory);

}  // namespace orvex
