// Black and white as the receiver reads them, measured on a reading track:
// inside the phasing lines, whose pulse and stretch are nothing but the two
// extremes, or, without phasing, at the extremes of the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "decode/phasing_survey.h"
#include "decode/reading_track.h"

namespace orvex {

// From the middle of each phasing pulse and of each stretch after it; the
// readings are `frequency_constant` div a period in timer ticks. Empty
// unless the two lie near the signal's `rough` darkest and brightest.
std::optional<BlackWhite> LevelsOfPhasing(std::span<const std::uint16_t> cells,
                                          const PhasingLines& phasing,
                                          std::uint32_t frequency_constant,
                                          const BlackWhite& rough);

// The readings of `cells` (a picture) below which `share` of them lie, and
// above which `share` of them lie: its darkest and brightest.
std::optional<BlackWhite> LevelsOfPicture(std::span<const std::uint16_t> cells, double share);

}  // namespace orvex
