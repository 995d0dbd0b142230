/*
 * Scales received lines onto page rows by running RowAccumulator over line numbers.
 */
#include "capture/receiver_model.h"

#include <cmath>

namespace orvex {

std::uint16_t RowIncrementFor(double aspect, double compression_factor) {
  const double factor = compression_factor > 0 ? compression_factor : 1.0;
  return static_cast<std::uint16_t>(std::lround(aspect * kRowAccumulatorUnit / factor));
}

std::vector<std::vector<int>> RowsOfLines(int lines, std::uint16_t increment) {
  std::vector<std::vector<int>> rows;
  RowAccumulator accumulator{increment};
  for (int line = 0; line < lines; ++line) {
    if (accumulator.AddLine()) {
      rows.push_back({line});
      accumulator.TakeRow();
    } else if (!rows.empty()) {
      rows.back().push_back(line);
    }
  }
  return rows;
}

}  // namespace orvex
