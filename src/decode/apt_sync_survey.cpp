#include "decode/apt_sync_survey.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace orvex {
namespace {

// Sync A: seven cycles of 1040 Hz.
constexpr double kSyncHz = 1040;
constexpr int kSyncCycles = 7;
constexpr double kAptLineSeconds = 0.5;
// A window is a burst when the sync frequency holds much of its swing: a
// square wave's fundamental is 0.64 of its standard deviation (the track
// renders the bursts less cleanly: 0.3 to 0.65), noise gives about 0.2 and
// an edge between black and white less.
constexpr double kLeastBurstShare = 0.35;
// ... and when it swings at all: its standard deviation is at least this
// share of the span from black to white.
constexpr double kLeastBurstSwing = 0.15;
// Recordings whose sample rate is off stretch the lines by up to this
// share, as for phasing lines.
constexpr double kPeriodTolerance = 0.02;
// A burst lost in noise leaves a gap of two lines, which still links.
constexpr int kLongestLink = 2;
// Bursts whose times lie further than this (2 ms) from the fitted line are
// left out of the fit.
constexpr double kOutlierCells = 8;
constexpr int kFitRounds = 3;
// A satellite's sync lies on its line to a cell or two (the track renders
// a burst's start within about a cell), in every line; bursts that noise
// strung together a line apart scatter over the whole reach of a link and
// miss lines. A chain is sync when its bursts lie this close to the fitted
// line, nearly all of them, and when few lines of its span lack one.
constexpr double kMostSpreadCells = 2.5;
constexpr double kLeastShareOnTheLine = 0.9;
constexpr double kLeastLinesWithSync = 0.8;

struct Burst {
  double cell = 0;  // where it begins, to a fraction of a cell
  double amplitude = 0;
};

// How much of its swing every window of a burst's length holds at the sync
// frequency: the sliding sum of the whiteness turned by the frequency's
// phase, against the window's standard deviation (0 for windows that do not
// swing enough to be a burst).
std::vector<double> BurstShares(std::span<const std::uint16_t> cells, const BlackWhite& rough,
                                std::size_t window) {
  const double black = rough.black_hz;
  const double span = std::max(1.0, static_cast<double>(rough.white_hz) - black);
  const double step = 2 * std::numbers::pi * kSyncHz / kTrackRateHz;
  std::vector<std::complex<double>> turned(cells.size() + 1);
  std::vector<double> sum(cells.size() + 1), squares(cells.size() + 1);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Not clipped at the rough white: a burst's peaks may lie beyond it.
    const double white = std::max(0.0, (static_cast<double>(cells[i]) - black) / span);
    turned[i + 1] = turned[i] + std::polar(white, -step * static_cast<double>(i));
    sum[i + 1] = sum[i] + white;
    squares[i + 1] = squares[i] + white * white;
  }
  const auto n = static_cast<double>(window);
  std::vector<double> share(cells.size() >= window ? cells.size() - window + 1 : 0);
  for (std::size_t i = 0; i < share.size(); ++i) {
    const double mean = (sum[i + window] - sum[i]) / n;
    const double variance = (squares[i + window] - squares[i]) / n - mean * mean;
    if (variance < kLeastBurstSwing * kLeastBurstSwing) continue;
    share[i] = std::abs(turned[i + window] - turned[i]) / n / std::sqrt(variance);
  }
  return share;
}

// The strongest window of each stretch above the threshold, placed between
// cells by the parabola through it and its neighbours.
std::vector<Burst> BurstsOf(const std::vector<double>& amplitude, std::size_t window) {
  std::vector<Burst> bursts;
  for (std::size_t i = 0; i < amplitude.size();) {
    if (amplitude[i] < kLeastBurstShare) {
      ++i;
      continue;
    }
    std::size_t best = i;
    for (; i < amplitude.size() && (amplitude[i] >= kLeastBurstShare || i < best + window); ++i)
      if (amplitude[i] > amplitude[best]) best = i;
    double offset = 0;
    if (best > 0 && best + 1 < amplitude.size()) {
      const double a = amplitude[best - 1], b = amplitude[best], c = amplitude[best + 1];
      const double curve = a - 2 * b + c;
      if (curve < 0) offset = std::clamp(0.5 * (a - c) / curve, -0.5, 0.5);
    }
    bursts.push_back({static_cast<double>(best) + offset, amplitude[best]});
  }
  return bursts;
}

// The longest chain of bursts one (or two) line periods apart.
std::vector<Burst> LongestChain(const std::vector<Burst>& bursts, double line_cells) {
  std::vector<std::ptrdiff_t> next(bursts.size(), -1);
  std::vector<bool> linked_to(bursts.size(), false);
  const double reach = kPeriodTolerance * line_cells;
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    for (int gap = 1; gap <= kLongestLink && next[i] < 0; ++gap) {
      const double target = bursts[i].cell + gap * line_cells;
      double best = reach;
      for (std::size_t k = i + 1; k < bursts.size() && bursts[k].cell <= target + reach; ++k) {
        const double miss = std::fabs(bursts[k].cell - target);
        if (miss <= best) {
          best = miss;
          next[i] = static_cast<std::ptrdiff_t>(k);
        }
      }
    }
    if (next[i] >= 0) linked_to[static_cast<std::size_t>(next[i])] = true;
  }
  std::vector<Burst> longest;
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    if (linked_to[i] || next[i] < 0) continue;
    std::vector<Burst> chain;
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i); k >= 0;
         k = next[static_cast<std::size_t>(k)])
      chain.push_back(bursts[static_cast<std::size_t>(k)]);
    if (chain.size() > longest.size()) longest = std::move(chain);
  }
  return longest;
}

struct FittedLines {
  AptSyncLines lines;
  double spread_cells = 0;       // root mean square distance from the line
  double share_on_the_line = 0;  // of the chain's bursts, those the fit kept
};

// The burst times on a straight line over the line index.
FittedLines FitLines(const std::vector<Burst>& chain, double nominal_line_cells) {
  struct Point {
    double line, cell;
    bool used;
  };
  std::vector<Point> points;
  for (const Burst& burst : chain)
    points.push_back(
        {std::round((burst.cell - chain.front().cell) / nominal_line_cells), burst.cell, true});
  double slope = nominal_line_cells, intercept = chain.front().cell;
  for (int round = 0; round < kFitRounds; ++round) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Point& p : points) {
      if (!p.used) continue;
      n += 1;
      sx += p.line;
      sy += p.cell;
      sxx += p.line * p.line;
      sxy += p.line * p.cell;
    }
    const double det = n * sxx - sx * sx;
    if (n < 2 || det <= 0) break;
    slope = (n * sxy - sx * sy) / det;
    intercept = (sy - slope * sx) / n;
    for (Point& p : points)
      p.used = std::fabs(p.cell - (intercept + slope * p.line)) <= kOutlierCells;
  }
  FittedLines fitted;
  fitted.lines = {.line_cells = slope,
                  .first_sync_cell = intercept,
                  .lines = static_cast<std::size_t>(points.back().line)};
  double squares = 0;
  std::size_t used = 0;
  for (const Point& p : points) {
    if (!p.used) continue;
    const double miss = p.cell - (intercept + slope * p.line);
    squares += miss * miss;
    ++used;
  }
  fitted.spread_cells = used > 0 ? std::sqrt(squares / static_cast<double>(used)) : 0;
  fitted.share_on_the_line = static_cast<double>(used) / static_cast<double>(points.size());
  return fitted;
}

}  // namespace

std::optional<AptSyncLines> FindAptSync(std::span<const std::uint16_t> cells,
                                        const BlackWhite& rough) {
  const auto window = static_cast<std::size_t>(std::lround(kSyncCycles * kTrackRateHz / kSyncHz));
  const std::vector<double> amplitude = BurstShares(cells, rough, window);
  const double line_cells = kAptLineSeconds * kTrackRateHz;
  const std::vector<Burst> chain = LongestChain(BurstsOf(amplitude, window), line_cells);
  if (chain.size() < 2) return std::nullopt;
  const FittedLines fitted = FitLines(chain, line_cells);
  const AptSyncLines& lines = fitted.lines;
  if (lines.lines < kFewestAptLines ||
      std::fabs(lines.line_cells / line_cells - 1) > kPeriodTolerance ||
      fitted.spread_cells > kMostSpreadCells || fitted.share_on_the_line < kLeastShareOnTheLine ||
      static_cast<double>(chain.size()) <
          kLeastLinesWithSync * static_cast<double>(lines.lines + 1))
    return std::nullopt;
  return lines;
}

}  // namespace orvex
