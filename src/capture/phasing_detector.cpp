#include "capture/phasing_detector.h"

namespace orvex {

PhasingDetector ThePhasingDetector;

void ResetPhasingDetector(std::uint16_t phasing_colour) {
  ThePhasingDetector = PhasingDetector{};
  ThePhasingDetector.phasing_colour = phasing_colour;
}

}  // namespace orvex
