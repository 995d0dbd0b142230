// The phasing rows at the top of a received page: black but for one short
// white pulse each, where the capture's lines begin on the phasing pulse.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace orvex::test {

// A phasing row: black but for one short white pulse. Where the pulse
// begins, as a column from -320 to 319 (a pulse that begins just before the
// line start shows at the end of the row before and wraps), or nothing when
// the row is not a phasing row.
inline constexpr int kShortestPulse = 20;  // the pulse is 5% of a line, 32 pixels
inline constexpr int kLongestPulse = 45;
inline constexpr int kPhasingDark = 3;
inline constexpr int kPhasingLight = 12;

inline std::optional<int> PhasingPulseStart(const std::vector<std::uint8_t>& row) {
  const int width = static_cast<int>(row.size());
  int light = 0;
  for (std::uint8_t v : row)
    light += v >= kPhasingLight;
  int dark = 0;
  for (std::uint8_t v : row)
    dark += v <= kPhasingDark;
  if (light < kShortestPulse || light > kLongestPulse || dark + light + 4 < width) return {};
  // The start of the light run: a light pixel after a dark one, circularly.
  for (int x = 0; x < width; ++x) {
    const bool here = row[static_cast<std::size_t>(x)] >= kPhasingLight;
    const bool before = row[static_cast<std::size_t>((x + width - 1) % width)] >= kPhasingLight;
    if (here && !before) return x < width / 2 ? x : x - width;
  }
  return {};
}

struct PhasingRows {
  int rows = 0;  // phasing rows at the top of the page, one after another
  std::vector<int> pulse_starts;
};

inline PhasingRows TopPhasingRows(const std::vector<std::vector<std::uint8_t>>& rows) {
  PhasingRows top;
  for (const auto& row : rows) {
    const std::optional<int> start = PhasingPulseStart(row);
    if (!start) break;
    ++top.rows;
    top.pulse_starts.push_back(*start);
  }
  return top;
}

}  // namespace orvex::test
