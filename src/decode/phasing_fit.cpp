#include "decode/phasing_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace orvex {
namespace {

// Pulses whose centres lie further from the fitted line than four times
// the spread of them all (its median distance, as a standard deviation)
// are left out of the fit: a pulse that the greys before the phasing run
// into, one that noise has moved. Never further than 2 ms, never nearer
// than a quarter of a millisecond.
constexpr double kOutlierCells = 8;
constexpr double kNearestOutlierCells = 1;
constexpr double kOutlierSpreads = 4;
constexpr double kMedianToDeviation = 1.4826;
constexpr int kFitRounds = 3;
// A pulse looked for where the lines put it stands out when the cells
// under it read mostly its colour, those of its stretch mostly the other,
// and the two differ by this much at least.
constexpr double kLeastPulseLevel = 0.6;
constexpr double kMostStretchLevel = 0.35;
constexpr double kLeastContrast = 0.4;
// The lines have ended once this many in a row show no pulse.
constexpr int kMostMissedLines = 4;

struct Point {
  double line = 0;
  double centre = 0;  // cells
  double length = 0;  // cells
  bool used = true;
};

struct Line {
  double slope = 0;
  double intercept = 0;
  double At(double line) const { return intercept + slope * line; }
};

double InPulse(std::span<const float> whiteness, std::uint16_t colour, std::size_t cell) {
  return colour == 1 ? whiteness[cell] : 1 - whiteness[cell];
}

double MeanInPulse(std::span<const float> whiteness, std::uint16_t colour, std::size_t from,
                   std::size_t to) {
  double sum = 0;
  for (std::size_t g = from; g < to; ++g)
    sum += InPulse(whiteness, colour, g);
  return to > from ? sum / static_cast<double>(to - from) : 0;
}

// The pulse that begins near `start`, if it stands out from the stretch
// after it: its centre of mass over the stretch's own level (noise on the
// two edges moves it less than either edge) and its length.
std::optional<Point> PulseNear(std::span<const float> whiteness, std::uint16_t colour, double start,
                               double pulse_cells, double line_cells) {
  const double n = static_cast<double>(whiteness.size());
  const double window_from = start - pulse_cells / 2;
  const double stretch_to = start + line_cells - pulse_cells;
  if (window_from < 0 || stretch_to > n) return std::nullopt;
  auto cell = [](double at) { return static_cast<std::size_t>(std::max(0.0, at)); };
  const double background =
      MeanInPulse(whiteness, colour, cell(start + 2 * pulse_cells), cell(stretch_to));
  const double level = MeanInPulse(whiteness, colour, cell(start), cell(start + pulse_cells));
  const double contrast = level - background;
  if (level < kLeastPulseLevel || background > kMostStretchLevel || contrast < kLeastContrast)
    return std::nullopt;
  double mass = 0, moment = 0;
  for (std::size_t g = cell(window_from); g < cell(start + 1.5 * pulse_cells); ++g) {
    const double above = std::max(0.0, InPulse(whiteness, colour, g) - background);
    mass += above;
    moment += above * (static_cast<double>(g) + 0.5);
  }
  if (mass <= 0) return std::nullopt;
  return Point{.centre = moment / mass, .length = mass / contrast};
}

double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The period of a chain: its links' most usual length is one line (the
// chain may have been linked at half the period, two lines a link); each
// link's length over the lines it spans by that, and their median. A link
// that noise has shortened or stretched moves it little; the shortest link
// alone could be such a one, and a period a share off would number the
// last of sixty lines wrongly.
double ChainPeriod(std::span<const PulseRun> chain) {
  std::vector<double> gaps;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i)
    gaps.push_back(static_cast<double>(chain[i + 1].start - chain[i].start));
  if (gaps.empty()) return 0;
  const double usual = Median(gaps);
  for (double& gap : gaps)
    gap /= std::max(1.0, std::round(gap / usual));
  return Median(gaps);
}

// A straight line through the points' centres over their line numbers,
// leaving out those that noise has moved.
Line Fit(std::vector<Point>& points, Line line) {
  for (Point& p : points)
    p.used = true;
  for (int round = 0; round < kFitRounds; ++round) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Point& p : points) {
      if (!p.used) continue;
      n += 1;
      sx += p.line;
      sy += p.centre;
      sxx += p.line * p.line;
      sxy += p.line * p.centre;
    }
    const double det = n * sxx - sx * sx;
    if (n < 2 || det <= 0) break;
    line.slope = (n * sxy - sx * sy) / det;
    line.intercept = (sy - line.slope * sx) / n;
    std::vector<double> distances;
    for (const Point& p : points)
      distances.push_back(std::fabs(p.centre - line.At(p.line)));
    const double reach = std::clamp(kOutlierSpreads * kMedianToDeviation * Median(distances),
                                    kNearestOutlierCells, kOutlierCells);
    for (Point& p : points)
      p.used = std::fabs(p.centre - line.At(p.line)) <= reach;
  }
  return line;
}

double MeanLength(const std::vector<Point>& points) {
  double sum = 0, n = 0;
  for (const Point& p : points) {
    if (!p.used) continue;
    sum += p.length;
    n += 1;
  }
  return n > 0 ? sum / n : 0;
}

// Looks for the pulses of lines `from` onwards (by `step`, +1 or -1) that
// `points` lacks, where `line` puts them, until kMostMissedLines in a row
// show none; the line is fitted again with every pulse found, so that it
// stays on the pulses however far it reaches.
void Extend(std::span<const float> whiteness, std::uint16_t colour, double pulse_cells, double from,
            double step, std::vector<Point>& points, Line& line) {
  int missed = 0;
  for (double k = from; missed < kMostMissedLines; k += step) {
    const double start = line.At(k) - pulse_cells / 2;
    if (start < 0 || start + line.slope > static_cast<double>(whiteness.size())) break;
    const bool known =
        std::any_of(points.begin(), points.end(), [k](const Point& p) { return p.line == k; });
    if (known) {
      missed = 0;
      continue;
    }
    std::optional<Point> found = PulseNear(whiteness, colour, start, pulse_cells, line.slope);
    if (found && std::fabs(found->centre - line.At(k)) <= kOutlierCells) {
      found->line = k;
      points.push_back(*found);
      line = Fit(points, line);
      missed = 0;
    } else {
      ++missed;
    }
  }
}

}  // namespace

PhasingLines FitPhasingLines(std::span<const float> whiteness, std::uint16_t colour,
                             std::span<const PulseRun> chain) {
  PhasingLines lines;
  lines.pulse_colour = colour;
  if (chain.size() < 2) return lines;
  const double first = static_cast<double>(chain.front().start);
  const double period = ChainPeriod(chain);
  std::vector<Point> points;
  for (const PulseRun& run : chain) {
    std::optional<Point> p = PulseNear(whiteness, colour, static_cast<double>(run.start),
                                       static_cast<double>(run.length), period);
    if (!p) continue;
    p->line = std::round((static_cast<double>(run.start) - first) / period);
    points.push_back(*p);
  }
  if (points.empty()) return lines;
  Line line = Fit(points, {period, first});
  const double pulse_cells = MeanLength(points);
  Extend(whiteness, colour, pulse_cells, 0, +1, points, line);
  Extend(whiteness, colour, pulse_cells, -1, -1, points, line);
  // Numbered from the first line found.
  double lowest = 0, highest = 0;
  for (const Point& p : points) {
    lowest = std::min(lowest, p.line);
    highest = std::max(highest, p.line);
  }
  lines.line_cells = line.slope;
  lines.pulse_cells = MeanLength(points);
  lines.first_pulse_cell = line.At(lowest) - lines.pulse_cells / 2;
  lines.lines = static_cast<std::size_t>(highest - lowest);
  return lines;
}

}  // namespace orvex
