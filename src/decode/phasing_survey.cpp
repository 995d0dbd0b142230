#include "decode/phasing_survey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "decode/phasing_fit.h"
#include "decode/reading_track.h"

namespace orvex {
namespace {

// A majority over this many cells (2.25 ms) keeps noise from splitting a
// pulse or a stretch; the shortest pulse, 5% of a line at 240 lines a
// minute, is 50 cells.
constexpr std::size_t kSmoothCells = 9;
constexpr double kShortestPulseSeconds = 0.003;
// A pulse takes 5% of a line; these bounds leave room for noise and for
// transmitters that differ.
constexpr double kShortestPulseShare = 0.01;
constexpr double kLongestPulseShare = 0.15;
// Recordings whose sample rate is off (a sound card's crystal) stretch the
// lines by up to this share.
constexpr double kPeriodTolerance = 0.02;
// The stretch after a pulse is of the other colour; noise may colour some
// of it, and so may the last line's end running into a picture.
constexpr double kMostPulseColourBetween = 0.2;
// The pulses of one run of phasing lines are alike; a picture whose lines
// begin with a bar of the same colour (a line-start marker) has other ones.
constexpr double kMostPulseDifference = 0.3;
// A pulse lost in noise leaves a gap of two lines, which still links.
constexpr int kLongestLink = 2;
constexpr double kSecondsPerMinute = 60;
constexpr std::array<std::uint16_t, 3> kLineRates{60, 120, 240};

using Run = PulseRun;

// Colour of each cell (1 white, 0 black), how white it is (0..1: a cell
// whose period spans a change of colour reads in between), and the runs of
// one colour after a majority over kSmoothCells.
struct Colours {
  std::vector<std::uint8_t> raw;
  std::vector<float> whiteness;
  std::vector<std::uint32_t> white_before;  // white cells before index i
  std::array<std::vector<Run>, 2> runs;     // by colour
};

Colours ColoursOf(std::span<const std::uint16_t> cells, const BlackWhite& rough) {
  Colours c;
  c.raw.resize(cells.size());
  c.whiteness.resize(cells.size());
  c.white_before.resize(cells.size() + 1);
  const float black = rough.black_hz;
  const float span = std::max(1.0f, static_cast<float>(rough.white_hz) - black);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    c.whiteness[i] = std::clamp((static_cast<float>(cells[i]) - black) / span, 0.0f, 1.0f);
    c.raw[i] = c.whiteness[i] > 0.5f;
    c.white_before[i + 1] = c.white_before[i] + c.raw[i];
  }
  constexpr std::size_t kHalf = kSmoothCells / 2;
  std::uint8_t colour = 2;  // none yet
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::size_t from = i >= kHalf ? i - kHalf : 0;
    const std::size_t to = std::min(cells.size(), i + kHalf + 1);
    const std::uint32_t white = c.white_before[to] - c.white_before[from];
    const auto now = static_cast<std::uint8_t>(2 * white > to - from);
    if (now != colour) {
      c.runs[now].push_back({i, 0});
      colour = now;
    }
    ++c.runs[now].back().length;
  }
  return c;
}

double ShareOf(const Colours& c, std::uint16_t colour, std::size_t from, std::size_t to) {
  if (to <= from) return 1;
  const double white = c.white_before[to] - c.white_before[from];
  const double share = white / static_cast<double>(to - from);
  return colour == 1 ? share : 1 - share;
}

// The pulses of one colour linked line to line at a nominal period; the
// longest chain of them.
std::vector<Run> LongestChain(const Colours& c, std::uint16_t colour, double line_cells) {
  std::vector<Run> pulses;
  const double shortest =
      std::max(kShortestPulseSeconds * kTrackRateHz, kShortestPulseShare * line_cells);
  // A pulse that heads a phasing line: the rest of its line, up to where
  // the next pulse may begin, is of the other colour, but for dots of
  // noise, none of them half as long as the pulse.
  const double stretch = (1 - 2 * kPeriodTolerance) * line_cells;
  const std::vector<Run>& runs = c.runs[colour];
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    const auto length = static_cast<double>(run.length);
    if (length < shortest || length > kLongestPulseShare * line_cells) continue;
    const auto stretch_end = std::min(c.raw.size(), run.start + static_cast<std::size_t>(stretch));
    if (ShareOf(c, colour, run.start + run.length, stretch_end) > kMostPulseColourBetween) continue;
    bool only_noise = true;
    for (std::size_t k = r + 1; k < runs.size() && runs[k].start < stretch_end && only_noise; ++k)
      only_noise = 2 * runs[k].length < run.length;
    if (only_noise) pulses.push_back(run);
  }

  std::vector<std::ptrdiff_t> next(pulses.size(), -1);
  std::vector<bool> linked_to(pulses.size(), false);
  for (std::size_t i = 0; i < pulses.size(); ++i) {
    for (int gap = 1; gap <= kLongestLink && next[i] < 0; ++gap) {
      const double target = static_cast<double>(pulses[i].start) + gap * line_cells;
      const double reach = kPeriodTolerance * line_cells;
      auto it = std::lower_bound(
          pulses.begin() + static_cast<std::ptrdiff_t>(i) + 1, pulses.end(), target - reach,
          [](const Run& r, double at) { return static_cast<double>(r.start) < at; });
      double best = reach;
      for (; it != pulses.end() && static_cast<double>(it->start) <= target + reach; ++it) {
        const double miss = std::fabs(static_cast<double>(it->start) - target);
        const double lengths = static_cast<double>(std::max(it->length, pulses[i].length));
        const double difference =
            std::fabs(static_cast<double>(it->length) - static_cast<double>(pulses[i].length));
        if (miss <= best && difference <= kMostPulseDifference * lengths) {
          best = miss;
          next[i] = it - pulses.begin();
        }
      }
    }
    if (next[i] >= 0) linked_to[static_cast<std::size_t>(next[i])] = true;
  }
  std::vector<Run> longest;
  for (std::size_t i = 0; i < pulses.size(); ++i) {
    if (linked_to[i] || next[i] < 0) continue;
    std::vector<Run> chain;
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i); k >= 0;
         k = next[static_cast<std::size_t>(k)])
      chain.push_back(pulses[static_cast<std::size_t>(k)]);
    if (chain.size() > longest.size()) longest = std::move(chain);
  }
  return longest;
}

}  // namespace

std::optional<PhasingLines> FindPhasingLines(std::span<const std::uint16_t> cells,
                                             const BlackWhite& rough) {
  const Colours colours = ColoursOf(cells, rough);
  std::vector<Run> best_chain;
  std::uint16_t best_colour = 0;
  for (std::uint16_t colour = 0; colour <= 1; ++colour) {
    for (const std::uint16_t rate : kLineRates) {
      std::vector<Run> chain =
          LongestChain(colours, colour, kSecondsPerMinute / rate * kTrackRateHz);
      if (chain.size() > best_chain.size()) {
        best_chain = std::move(chain);
        best_colour = colour;
      }
    }
  }
  if (best_chain.size() < 2) return std::nullopt;
  PhasingLines lines = FitPhasingLines(colours.whiteness, best_colour, best_chain);
  if (lines.lines < kFewestPhasingLines || lines.line_cells <= 0) return std::nullopt;
  const double measured_rate = kSecondsPerMinute * kTrackRateHz / lines.line_cells;
  for (const std::uint16_t rate : kLineRates)
    if (std::fabs(measured_rate / rate - 1) <= kPeriodTolerance) lines.lines_per_minute = rate;
  if (lines.lines_per_minute == 0) return std::nullopt;
  return lines;
}

}  // namespace orvex
