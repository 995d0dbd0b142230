/*
 * Spreads lines over rows by a running sum: passing one unit opens a row, otherwise the line joins
 * the last.
 */
#include "capture/capture_run.h"

namespace orvex {

std::vector<std::vector<int>> RowsOfLines(int lines, std::uint16_t increment) {
  std::vector<std::vector<int>> rows;
  std::uint16_t accumulator = kRowAccumulatorUnit;
  for (int line = 0; line < lines; ++line) {
    accumulator = static_cast<std::uint16_t>(accumulator + increment);
    if (accumulator > kRowAccumulatorUnit) {
      rows.push_back({line});
      accumulator = static_cast<std::uint16_t>(accumulator - kRowAccumulatorUnit);
    } else if (!rows.empty()) {
      rows.back().push_back(line);
    }
  }
  return rows;
}

}  // namespace orvex
