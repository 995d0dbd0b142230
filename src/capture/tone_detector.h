// The tone detector: correlates the direction of frequency change with a
// square wave at the tone frequency, judged once per picture line. Its
// per-sample step runs inside ReadFrequency for every sample taken.
#pragma once

#include <cstdint>

namespace orvex {

struct ToneDetector {
  std::uint16_t step = 0;  // phase increment per sample, 1/256 of a half period
  std::uint16_t phase = 0;
  std::int16_t sign = 1;
  std::int16_t ToneSum = 0;
  std::uint16_t previous_frequency = 0;
  bool operator==(const ToneDetector&) const = default;
};

void InitToneDetector(std::uint16_t tone_hz);
void ToneStep(std::uint16_t frequency);

}  // namespace orvex
