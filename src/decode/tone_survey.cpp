#include "decode/tone_survey.h"

#include <array>
#include <cmath>
#include <numbers>

#include "decode/reading_track.h"

namespace orvex {
namespace {

constexpr std::size_t kWindowCells = 800;  // 0.2 s
constexpr std::size_t kHopCells = kWindowCells / 2;
// A square wave puts 8 / pi^2 (0.81) of its variation into its fundamental;
// the squarer's edges round it off a little. Picture lines and noise spread
// theirs over the whole band.
constexpr double kToneShare = 0.4;
// A window with more empty cells than this is no signal.
constexpr std::size_t kMostEmptyCells = kWindowCells / 10;
constexpr std::array<std::uint16_t, 2> kStartTones{kStartTone576Hz, kStartTone288Hz};

}  // namespace

double ToneShare(std::span<const std::uint16_t> cells, double tone_hz) {
  if (cells.empty()) return 0;
  double mean = 0;
  for (const std::uint16_t v : cells)
    mean += v;
  mean /= static_cast<double>(cells.size());
  // Goertzel's recursion at the tone's frequency.
  const double w = 2 * std::numbers::pi * tone_hz / kTrackRateHz;
  const double coefficient = 2 * std::cos(w);
  double s1 = 0, s2 = 0, power = 0;
  for (const std::uint16_t v : cells) {
    const double x = v - mean;
    power += x * x;
    const double s0 = x + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  if (power <= 0) return 0;
  const double at_tone = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return 2 * at_tone / (static_cast<double>(cells.size()) * power);
}

std::optional<HeardTone> FindStartTone(std::span<const std::uint16_t> cells) {
  std::optional<HeardTone> best;
  const auto shortest = static_cast<std::size_t>(kShortestToneSeconds * kTrackRateHz);
  for (const std::uint16_t tone : kStartTones) {
    // Window k covers cells [k * hop, k * hop + window); a run of heard
    // windows from k0 to k1 covers [k0 * hop, k1 * hop + window).
    std::optional<std::size_t> run_first;
    for (std::size_t first = 0;; first += kHopCells) {
      const bool more = first + kWindowCells <= cells.size();
      bool heard = false;
      if (more) {
        const std::span<const std::uint16_t> window = cells.subspan(first, kWindowCells);
        std::size_t empty = 0;
        for (const std::uint16_t v : window)
          empty += v == 0;
        heard = empty <= kMostEmptyCells && ToneShare(window, tone) >= kToneShare;
      }
      if (heard && !run_first) run_first = first;
      if (!heard && run_first) {
        const std::size_t end = first - kHopCells + kWindowCells;
        if (end - *run_first >= shortest &&
            (!best || end - *run_first > best->end_cell - best->first_cell))
          best = HeardTone{tone, *run_first, end};
        run_first.reset();
      }
      if (!more) break;
    }
  }
  return best;
}

}  // namespace orvex
