#include "decode/level_survey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orvex {
namespace {

// Readings above this are noise, not a fax signal.
constexpr std::size_t kHighestHz = 8191;
// Black and white sit at the middle of their readings, one timer tick
// inwards: a clean tone reads as two neighbouring quotients (1190000 div 518
// and div 519 for 2297 and 2292 Hz), and the inner one must still show as
// level 0 or 15. Further in would move the greys between them out of their
// steps.
constexpr std::uint32_t kInwardTicks = 1;
// Phasing lines are made of the signal's black and white: the middle of
// each side lies within an eighth of the step between them of the most
// common reading on its side of the signal's middle. Lines that only begin
// like phasing (a satellite's sync, which reads as a grey) do not.
constexpr double kFarthestFromModeOfStep = 1.0 / 8;
// The most common readings are found in bins of 10 Hz, over 70 Hz.
constexpr std::size_t kModeBinHz = 10;
constexpr std::size_t kModeHalfWindowBins = 3;

class Histogram {
 public:
  void Add(std::uint16_t hz) {
    if (hz == 0 || hz > kHighestHz) return;
    ++counts_[hz];
    ++total_;
  }
  std::uint64_t total() const { return total_; }
  // The reading below which `share` of the readings lie.
  std::uint16_t Percentile(double share) const {
    const auto wanted = static_cast<std::uint64_t>(share * static_cast<double>(total_));
    std::uint64_t seen = 0;
    for (std::size_t hz = 0; hz < counts_.size(); ++hz) {
      seen += counts_[hz];
      if (seen > wanted) return static_cast<std::uint16_t>(hz);
    }
    return static_cast<std::uint16_t>(kHighestHz);
  }

 private:
  std::array<std::uint32_t, kHighestHz + 1> counts_{};
  std::uint64_t total_ = 0;
};

// The middle of the readings, read from a period kInwardTicks nearer the
// other colour (`direction` +1 for black, -1 for white). The quotient's
// own rounding is undone by taking the period that reads the median.
std::uint16_t Inwards(const Histogram& h, int direction, std::uint32_t frequency_constant) {
  const std::uint32_t median = h.Percentile(0.5);
  const std::uint32_t ticks = frequency_constant / median;
  const std::uint32_t inner = direction > 0 ? ticks - kInwardTicks : ticks + kInwardTicks;
  return static_cast<std::uint16_t>(frequency_constant / inner);
}

// The most common reading below `mid_hz` and above it.
BlackWhite Modes(std::span<const std::uint16_t> cells, std::uint16_t mid_hz) {
  std::vector<std::uint32_t> bins(kHighestHz / kModeBinHz + 1);
  for (const std::uint16_t v : cells)
    if (v > 0 && v <= kHighestHz) ++bins[v / kModeBinHz];
  BlackWhite modes;
  std::uint64_t best_black = 0, best_white = 0;
  for (std::size_t b = kModeHalfWindowBins; b + kModeHalfWindowBins < bins.size(); ++b) {
    std::uint64_t around = 0;
    for (std::size_t k = b - kModeHalfWindowBins; k <= b + kModeHalfWindowBins; ++k)
      around += bins[k];
    const auto hz = static_cast<std::uint16_t>(b * kModeBinHz + kModeBinHz / 2);
    std::uint64_t& best = hz <= mid_hz ? best_black : best_white;
    if (around > best) {
      best = around;
      (hz <= mid_hz ? modes.black_hz : modes.white_hz) = hz;
    }
  }
  return modes;
}

void AddCells(std::span<const std::uint16_t> cells, double from, double to, Histogram& h) {
  const auto first = static_cast<std::size_t>(std::max(0.0, std::ceil(from)));
  const auto end = std::min(cells.size(), static_cast<std::size_t>(std::max(0.0, to)));
  for (std::size_t g = first; g < end; ++g)
    h.Add(cells[g]);
}

}  // namespace

std::optional<BlackWhite> LevelsOfPhasing(std::span<const std::uint16_t> cells,
                                          const PhasingLines& phasing,
                                          std::uint32_t frequency_constant,
                                          const BlackWhite& rough) {
  Histogram pulse, stretch;
  const double d = phasing.pulse_cells;
  const double t = phasing.line_cells;
  for (std::size_t k = 0; k <= phasing.lines; ++k) {
    const double p = phasing.PulseCell(k);
    AddCells(cells, p + d / 4, p + 3 * d / 4, pulse);
    AddCells(cells, p + d + t / 10, p + t - t / 10, stretch);
  }
  if (pulse.total() == 0 || stretch.total() == 0) return std::nullopt;
  const Histogram& black = phasing.pulse_colour == 1 ? stretch : pulse;
  const Histogram& white = phasing.pulse_colour == 1 ? pulse : stretch;
  const double black_hz = black.Percentile(0.5);
  const double white_hz = white.Percentile(0.5);
  const BlackWhite modes =
      Modes(cells, static_cast<std::uint16_t>((rough.black_hz + rough.white_hz) / 2));
  const double reach = kFarthestFromModeOfStep * (white_hz - black_hz);
  if (std::fabs(black_hz - modes.black_hz) > reach || std::fabs(white_hz - modes.white_hz) > reach)
    return std::nullopt;
  BlackWhite levels{Inwards(black, +1, frequency_constant), Inwards(white, -1, frequency_constant)};
  if (levels.white_hz <= levels.black_hz) return std::nullopt;
  return levels;
}

std::optional<BlackWhite> LevelsOfPicture(std::span<const std::uint16_t> cells, double share) {
  Histogram all;
  for (const std::uint16_t v : cells)
    all.Add(v);
  if (all.total() == 0) return std::nullopt;
  BlackWhite levels{all.Percentile(share), all.Percentile(1 - share)};
  if (levels.white_hz <= levels.black_hz) return std::nullopt;
  return levels;
}

}  // namespace orvex
