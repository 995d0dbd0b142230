// Timing the phasing lines once a chain of their pulses is found: the line
// period and the first pulse's start, fitted to the pulses' centres. The
// fitted lines then show where the pulses the chain missed should lie (in
// noise a pulse may come out split or the stretch after it spotted, and
// the chain breaks off); each is looked for there and taken when it stands
// out from its stretch, until several lines in a row show none. Sixty
// lines timed rather than a broken-off twenty make the period, and so the
// clock, three times as exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "decode/phasing_survey.h"

namespace orvex {

// A run of cells of one colour.
struct PulseRun {
  std::size_t start = 0;
  std::size_t length = 0;
};

// `whiteness` is how white each cell reads (0 black .. 1 white); `chain`
// the pulses of `colour` linked line to line (a link may span two lines),
// in order. The lines' rate is left for the caller to name.
PhasingLines FitPhasingLines(std::span<const float> whiteness, std::uint16_t colour,
                             std::span<const PulseRun> chain);

}  // namespace orvex
