#include "decode/picture_match.h"

#include <algorithm>
#include <cstdlib>

#include "capture/receiver_model.h"

namespace orvex {
namespace {

constexpr int kLineWidth = 640;
// How far the search looks: lines of phasing or tone before the picture
// (or picture lines missed at its start), and pixels of line-start error.
constexpr int kFewestOffset = -100;
constexpr int kMostOffset = 300;
constexpr int kWidestShift = 8;
constexpr int kCoarseColumnStep = 8;
constexpr int kWedgeMargin = 4;  // pixels left out at every edge of a step
constexpr std::uint8_t kNotCompared = 8;
constexpr int kFlatReach = 2;

using Row = std::vector<std::uint8_t>;

// The received rows in the order the capture opened them, each in the order
// its samples came.
std::vector<Row> CaptureOrder(const receiver::FaxPicture& received, const CaptureGeometry& g) {
  std::vector<Row> rows;
  for (const auto& saved : received.rows) {
    Row row(kLineWidth, 0);
    std::copy_n(saved.begin(), std::min<std::size_t>(saved.size(), kLineWidth), row.begin());
    if (g.right_to_left) std::reverse(row.begin(), row.end());
    rows.push_back(std::move(row));
  }
  if (g.down_to_up) std::reverse(rows.begin(), rows.end());
  return rows;
}

// The sent picture as 640 samples a line.
std::vector<Row> SampledLines(const receiver::FaxPicture& sent) {
  std::vector<Row> lines;
  for (const auto& row : sent.rows) {
    Row line(kLineWidth, 0);
    for (std::size_t s = 0; s < kLineWidth && sent.width > 0; ++s)
      line[s] = row[s * sent.width / kLineWidth];
    lines.push_back(std::move(line));
  }
  return lines;
}

// Which received lines made each row, for the first `rows` rows.
std::vector<std::vector<int>> RowLines(std::size_t rows, std::uint16_t increment) {
  // Enough lines to open every row: at least one row opens per
  // kRowAccumulatorUnit / increment lines.
  const int lines =
      static_cast<int>((rows + 1) * kRowAccumulatorUnit / std::max<std::uint16_t>(increment, 1)) +
      1;
  std::vector<std::vector<int>> made = RowsOfLines(lines, increment);
  made.resize(rows);
  return made;
}

struct Score {
  std::size_t within = 0;
  std::size_t compared = 0;
  double Share() const {
    return compared ? static_cast<double>(within) / static_cast<double>(compared) : 0;
  }
  bool Better(const Score& other) const {
    return within > other.within || (within == other.within && compared < other.compared);
  }
};

class Model {
 public:
  Model(const std::vector<Row>& received, const std::vector<Row>& sent,
        const std::vector<std::vector<int>>& row_lines)
      : received_(received), sent_(sent), row_lines_(row_lines) {}

  // The sent picture row of every line of a row, or false when one of them
  // lies outside the picture.
  bool PictureRows(std::size_t row, int offset, std::vector<int>& rows) const {
    rows.clear();
    for (const int line : row_lines_[row]) {
      const int picture_row = line - offset;
      if (picture_row < 0 || picture_row >= static_cast<int>(sent_.size())) return false;
      rows.push_back(picture_row);
    }
    return !rows.empty();
  }

  // What a perfect reception draws at column x: the opening line's sample,
  // then each further line averaged in as BlendPixel does.
  int Expected(const std::vector<int>& rows, int sample) const {
    int value = sent_[static_cast<std::size_t>(rows[0])][static_cast<std::size_t>(sample)];
    for (std::size_t i = 1; i < rows.size(); ++i)
      value =
          (sent_[static_cast<std::size_t>(rows[i])][static_cast<std::size_t>(sample)] + value + 1) /
          2;
    return value;
  }

  Score Compare(int offset, int shift, int column_step) const {
    Score score;
    std::vector<int> rows;
    for (std::size_t r = 0; r < received_.size(); ++r) {
      if (!PictureRows(r, offset, rows)) continue;
      for (int x = 0; x < kLineWidth; x += column_step) {
        const int sample = x - shift;
        if (sample < 0 || sample >= kLineWidth) continue;
        ++score.compared;
        if (std::abs(received_[r][static_cast<std::size_t>(x)] - Expected(rows, sample)) <= 1)
          ++score.within;
      }
    }
    return score;
  }

  // The whole comparison at one alignment, with the map of differences.
  void Measure(int offset, int shift, PictureMatch& match, std::vector<Row>& map) const {
    map.assign(received_.size(), Row(kLineWidth, kNotCompared));
    Score all;
    Score flat;
    std::size_t near = 0;
    std::vector<int> rows;
    for (std::size_t r = 0; r < received_.size(); ++r) {
      if (!PictureRows(r, offset, rows)) continue;
      for (int x = 0; x < kLineWidth; ++x) {
        const int sample = x - shift;
        if (sample < 0 || sample >= kLineWidth) continue;
        const int got = received_[r][static_cast<std::size_t>(x)];
        const int expected = Expected(rows, sample);
        const bool within = std::abs(got - expected) <= 1;
        ++all.compared;
        all.within += within;
        near += within || Near(rows, sample, got);
        if (Flat(rows, sample, expected)) {
          ++flat.compared;
          flat.within += within;
        }
        map[r][static_cast<std::size_t>(x)] = within ? receiver::kWhiteLevel : 0;
      }
    }
    match.compared_pixels = all.compared;
    match.within_one_level = all.Share();
    match.within_one_pixel =
        all.compared ? static_cast<double>(near) / static_cast<double>(all.compared) : 0;
    match.flat_pixels = flat.compared;
    match.flat_within_one_level = flat.Share();
  }

  // Whether the level is that of a neighbouring sample: a transition drawn
  // one pixel early or late.
  bool Near(const std::vector<int>& rows, int sample, int got) const {
    for (const int neighbour : {sample - 1, sample + 1}) {
      if (neighbour < 0 || neighbour >= kLineWidth) continue;
      if (std::abs(got - Expected(rows, neighbour)) <= 1) return true;
    }
    return false;
  }

  // Whether the sent picture is the same level for kFlatReach samples on
  // either side: away from any transition.
  bool Flat(const std::vector<int>& rows, int sample, int expected) const {
    if (sample < kFlatReach || sample >= kLineWidth - kFlatReach) return false;
    for (int d = -kFlatReach; d <= kFlatReach; ++d)
      if (Expected(rows, sample + d) != expected) return false;
    return true;
  }

  // The median received level over the part of a step's rectangle that was
  // received: sent rows [top, bottom), sample columns [left, right).
  int Median(int offset, int shift, int top, int bottom, int left, int right) const {
    std::vector<int> values;
    std::vector<int> rows;
    for (std::size_t r = 0; r < received_.size(); ++r) {
      if (!PictureRows(r, offset, rows)) continue;
      if (std::any_of(rows.begin(), rows.end(), [&](int y) { return y < top || y >= bottom; }))
        continue;
      for (int sample = left; sample < right; ++sample) {
        const int x = sample + shift;
        if (x >= 0 && x < kLineWidth) values.push_back(received_[r][static_cast<std::size_t>(x)]);
      }
    }
    if (values.empty()) return -1;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
  }

 private:
  const std::vector<Row>& received_;
  const std::vector<Row>& sent_;
  const std::vector<std::vector<int>>& row_lines_;
};

std::vector<int> WedgeLevels(const Model& model, int offset, int shift, std::size_t top,
                             std::size_t bottom, const receiver::TestChartLayout& chart) {
  std::vector<int> levels;
  for (std::size_t step = 0; step <= receiver::kWhiteLevel; ++step) {
    const std::size_t left = chart.wedge_left + step * chart.wedge_step;
    const int median =
        model.Median(offset, shift, static_cast<int>(top + kWedgeMargin),
                     static_cast<int>(bottom - kWedgeMargin), static_cast<int>(left + kWedgeMargin),
                     static_cast<int>(left + chart.wedge_step - kWedgeMargin));
    if (median < 0) return {};
    levels.push_back(median);
  }
  return levels;
}

}  // namespace

CaptureGeometry GeometryFor(const ReceiverParams& params, double aspect) {
  return {RowIncrementFor(aspect, params.CompressionFactor), params.RightToLeft, params.DownToUp};
}

bool PictureMatch::WedgesAtTheirLevels() const {
  if (wedge_levels.size() != receiver::kWhiteLevel + 1u ||
      reverse_wedge_levels.size() != wedge_levels.size())
    return false;
  for (std::size_t k = 0; k < wedge_levels.size(); ++k) {
    if (wedge_levels[k] != static_cast<int>(k)) return false;
    if (reverse_wedge_levels[k] != static_cast<int>(receiver::kWhiteLevel - k)) return false;
  }
  return true;
}

PictureMatch MatchPicture(const receiver::FaxPicture& received, const receiver::FaxPicture& sent,
                          const CaptureGeometry& geometry, const receiver::TestChartLayout* chart) {
  PictureMatch match;
  if (received.rows.empty() || sent.rows.empty() || geometry.row_increment == 0) return match;
  const std::vector<Row> rows = CaptureOrder(received, geometry);
  const std::vector<Row> lines = SampledLines(sent);
  const std::vector<std::vector<int>> row_lines = RowLines(rows.size(), geometry.row_increment);
  const Model model(rows, lines, row_lines);

  int best_offset = 0;
  Score best;
  for (int offset = kFewestOffset; offset <= kMostOffset; ++offset) {
    const Score score = model.Compare(offset, 1, kCoarseColumnStep);
    if (score.Better(best)) {
      best = score;
      best_offset = offset;
    }
  }
  if (best.compared == 0) return match;
  Score fine;
  int best_shift = 0;
  for (int offset = best_offset - 1; offset <= best_offset + 1; ++offset) {
    for (int shift = -kWidestShift; shift <= kWidestShift; ++shift) {
      const Score score = model.Compare(offset, shift, 1);
      if (score.Better(fine)) {
        fine = score;
        match.line_offset = offset;
        best_shift = shift;
      }
    }
  }
  std::vector<Row> map;
  model.Measure(match.line_offset, best_shift, match, map);
  // Back into the layout of the received picture.
  if (geometry.down_to_up) std::reverse(map.begin(), map.end());
  if (geometry.right_to_left)
    for (Row& row : map)
      std::reverse(row.begin(), row.end());
  match.differences.width = kLineWidth;
  match.differences.rows = std::move(map);
  match.aligned = true;
  match.column_shift = best_shift;
  if (chart) {
    match.wedge_levels = WedgeLevels(model, match.line_offset, best_shift, chart->wedge_top,
                                     chart->wedge_bottom, *chart);
    match.reverse_wedge_levels =
        WedgeLevels(model, match.line_offset, best_shift, chart->reverse_wedge_top,
                    chart->reverse_wedge_bottom, *chart);
  }
  return match;
}

}  // namespace orvex
