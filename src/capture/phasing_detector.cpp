#include "capture/phasing_detector.h"

#include "capture/capture_state.h"
#include "capture/sample_stream.h"

namespace orvex {

namespace {

constexpr std::uint16_t kPhasingBlack = 0;
constexpr std::uint16_t kPhasingWhite = 1;
// A pulse and the stretch after it must together last most of a line...
constexpr int kPhasingMinLine = PixelsPerLine - 40;
// ...and the stretch must be at least 19 times the pulse (integer division).
constexpr int kPhasingMinRatio = 18;

}  // namespace

void ResetPhasingDetector(std::uint16_t phasing_colour) {
  ThePhasingDetector = PhasingDetector{};
  ThePhasingDetector.phasing_colour = phasing_colour;
}

bool PhasingStep(std::uint16_t frequency) {
  PhasingDetector& d = ThePhasingDetector;
  if (d.phasing_colour != kPhasingBlack && d.phasing_colour != kPhasingWhite) return false;

  const bool other =
      d.phasing_colour == kPhasingBlack ? frequency > MidFrequency : frequency <= MidFrequency;
  if (other) {
    d.other_run = d.in_other_run ? static_cast<std::uint16_t>(d.other_run + 1) : 1;
    d.in_other_run = true;
    return false;
  }

  bool recognised = false;
  if (d.in_other_run) {
    // Before the first pulse of the reception there is nothing to compare
    // the stretch with: not a phasing line.
    recognised = d.pulse_run != 0 && d.pulse_run + d.other_run > kPhasingMinLine &&
                 d.other_run / d.pulse_run > kPhasingMinRatio;
    d.pulse_run = 1;
  } else {
    d.pulse_run = static_cast<std::uint16_t>(d.pulse_run + 1);
  }
  d.in_other_run = false;
  return recognised;
}

}  // namespace orvex
