// Finding the phasing lines in a reading track: line after line, a short
// pulse of one colour followed by a long stretch of the other, at one of
// the station's line rates. Unlike the capture's phasing detector, this
// knows neither the line rate nor the colours beforehand; it measures them,
// and times the pulses so that the line period comes out to a few parts
// per million.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "decode/reading_track.h"

namespace orvex {

struct PhasingLines {
  std::uint16_t pulse_colour = 0;      // 0 black, 1 white, as PhasingColour
  std::uint16_t lines_per_minute = 0;  // the nominal rate nearest the period
  double line_cells = 0;               // the measured period, in track cells
  double first_pulse_cell = 0;         // where the first pulse begins (fitted)
  double pulse_cells = 0;              // the pulses' mean length
  std::size_t lines = 0;               // line periods from the first pulse to the last
  // The start of pulse k (0 .. lines) on the fitted line.
  double PulseCell(std::size_t k) const {
    return first_pulse_cell + static_cast<double>(k) * line_cells;
  }
  // The end of the last phasing line.
  double EndCell() const { return PulseCell(lines + 1); }
};

// At least this many line periods of phasing make phasing lines.
inline constexpr std::size_t kFewestPhasingLines = 8;

// The longest run of phasing lines in `cells`, whose black and white lie
// near `rough` (readings above their middle count as white).
std::optional<PhasingLines> FindPhasingLines(std::span<const std::uint16_t> cells,
                                             const BlackWhite& rough);

}  // namespace orvex
