// The phasing detector: looks for a short pulse of the phasing colour
// followed by a long stretch of the other colour, the shape of a phasing line.
#pragma once

#include <cstdint>

namespace orvex {

struct PhasingDetector {
  std::uint16_t phasing_colour = 0;  // 0 black, 1 white; anything else disables it
  bool in_other_run = false;
  std::uint16_t other_run = 0;
  std::uint16_t pulse_run = 0;
  bool operator==(const PhasingDetector&) const = default;
};

// Clears the runs and keeps the colour; called at every receiver start.
void ResetPhasingDetector(std::uint16_t phasing_colour);
// True at the sample at which a phasing line is recognised.
bool PhasingStep(std::uint16_t frequency);

}  // namespace orvex
