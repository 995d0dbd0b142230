// Measures of how clean a received chart is, for a picture that has no
// reference to compare with (a chart received off the air): what lies in
// the paper, and how the thin ink lines cross it.
//
// Paper is judged by its neighbourhood: a pixel is paper when nearly all of
// the 5 x 5 pixels around it are light. Within the paper, level 15 is clean
// white; a dark pixel there is a stray dot that the signal did not carry (a
// lost or an extra zero crossing, a burst of noise).
//
// An ink line crossing a row is a short dark run with paper on both sides;
// it is sharp when it reaches black and the paper turns to ink within a
// pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orvex::test {

using LevelRows = std::vector<std::vector<std::uint8_t>>;

struct ChartQuality {
  long paper_pixels = 0;
  double paper_white = 0;  // share of the paper at level 15
  double paper_light = 0;  // share at 14 or 15
  double dark_dots = 0;    // share of the paper at level 9 or below
  double grey_dots = 0;    // share at 10 to 12
  long ink_crossings = 0;  // short dark runs between paper
  double ink_black = 0;    // share of them that reach level 0 to 2
  double ink_sharp = 0;    // share of their sides that step within one pixel
  double ink_depth = 0;    // mean darkest level of a crossing
};

namespace quality_detail {

inline constexpr int kLight = 12;  // paper neighbourhood: this level or above
inline constexpr int kNeighbourhood = 2;
inline constexpr int kDarkNeighboursAllowed = 2;
inline constexpr int kStrayDotDark = 9;
inline constexpr int kInk = 7;  // an ink run: this level or below
inline constexpr int kLongestCrossing = 5;
inline constexpr int kBlackEnough = 2;
inline constexpr int kPaperReach = 3;  // paper within this many pixels of a run

inline int At(const LevelRows& rows, int x, int y) {
  return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

inline bool IsPaper(const LevelRows& rows, int x, int y) {
  int dark = 0;
  for (int dy = -kNeighbourhood; dy <= kNeighbourhood; ++dy)
    for (int dx = -kNeighbourhood; dx <= kNeighbourhood; ++dx) {
      if (dx == 0 && dy == 0) continue;
      if (At(rows, x + dx, y + dy) < kLight) ++dark;
    }
  return dark <= kDarkNeighboursAllowed;
}

}  // namespace quality_detail

// Rows from `first_row` on, columns 1 to 639 (column 0 shows the line
// before's last sample).
inline ChartQuality MeasureChart(const LevelRows& rows, std::size_t first_row) {
  using namespace quality_detail;
  ChartQuality q;
  long white = 0, light = 0, dark = 0, grey = 0;
  long sides = 0, sharp_sides = 0, black = 0, depth = 0;
  const int height = static_cast<int>(rows.size());
  const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  for (int y = static_cast<int>(first_row) + kNeighbourhood; y < height - kNeighbourhood; ++y) {
    for (int x = 1 + kNeighbourhood; x < width - kNeighbourhood; ++x) {
      if (!IsPaper(rows, x, y)) continue;
      const int v = At(rows, x, y);
      ++q.paper_pixels;
      white += v == 15;
      light += v >= 14;
      dark += v <= kStrayDotDark;
      grey += v > kStrayDotDark && v < kLight;
    }
    // Ink crossings along the row.
    for (int x = 1 + kPaperReach; x < width - kPaperReach - kLongestCrossing;) {
      if (At(rows, x, y) > kInk) {
        ++x;
        continue;
      }
      int end = x;
      while (end < width && At(rows, end, y) <= kInk)
        ++end;
      const int length = end - x;
      int left = -1, right = -1;  // the nearest light pixel on each side
      for (int k = 1; k <= kPaperReach && left < 0; ++k)
        if (At(rows, x - k, y) >= kLight) left = k;
      for (int k = 0; k < kPaperReach && right < 0 && end + k < width; ++k)
        if (At(rows, end + k, y) >= kLight) right = k + 1;
      if (length <= kLongestCrossing && left > 0 && right > 0) {
        int darkest = 15;
        for (int k = x; k < end; ++k)
          darkest = std::min(darkest, At(rows, k, y));
        ++q.ink_crossings;
        black += darkest <= kBlackEnough;
        depth += darkest;
        sides += 2;
        sharp_sides += (left == 1) + (right == 1);
      }
      x = end;
    }
  }
  if (q.paper_pixels > 0) {
    const auto n = static_cast<double>(q.paper_pixels);
    q.paper_white = static_cast<double>(white) / n;
    q.paper_light = static_cast<double>(light) / n;
    q.dark_dots = static_cast<double>(dark) / n;
    q.grey_dots = static_cast<double>(grey) / n;
  }
  if (q.ink_crossings > 0) {
    q.ink_black = static_cast<double>(black) / static_cast<double>(q.ink_crossings);
    q.ink_depth = static_cast<double>(depth) / static_cast<double>(q.ink_crossings);
    q.ink_sharp = static_cast<double>(sharp_sides) / static_cast<double>(sides);
  }
  return q;
}

// The ink of thin lines against a reference picture: at every line crossing
// of the reference (a short dark run between paper, as MeasureChart finds
// them), the darkness (15 - level) of the received picture over the run and
// two pixels either side, against the reference's own over the same span.
struct LineInk {
  long crossings = 0;
  double ink_share = 0;          // the received darkness over the reference's
  double reference_darkest = 0;  // mean darkest level of a crossing
  double received_darkest = 0;
};

inline LineInk InkAtReferenceLines(const LevelRows& reference, const LevelRows& received,
                                   std::size_t first_row) {
  using namespace quality_detail;
  constexpr int kSpanReach = 2;
  LineInk ink;
  long reference_mass = 0, received_mass = 0, reference_darkest = 0, received_darkest = 0;
  const int height = static_cast<int>(std::min(reference.size(), received.size()));
  const int width = reference.empty() ? 0 : static_cast<int>(reference[0].size());
  for (int y = static_cast<int>(first_row); y < height; ++y) {
    for (int x = 1 + kPaperReach; x < width - kPaperReach - kLongestCrossing;) {
      if (At(reference, x, y) > kInk) {
        ++x;
        continue;
      }
      int end = x;
      while (end < width && At(reference, end, y) <= kInk)
        ++end;
      bool left = false, right = false;
      for (int k = 1; k <= kPaperReach; ++k)
        left = left || At(reference, x - k, y) >= kLight;
      for (int k = 0; k < kPaperReach && end + k < width; ++k)
        right = right || At(reference, end + k, y) >= kLight;
      if (end - x <= kLongestCrossing && left && right) {
        int darkest_reference = 15, darkest_received = 15;
        for (int k = std::max(x - kSpanReach, 0); k < std::min(end + kSpanReach, width); ++k) {
          reference_mass += 15 - At(reference, k, y);
          received_mass += 15 - At(received, k, y);
          darkest_reference = std::min(darkest_reference, At(reference, k, y));
          darkest_received = std::min(darkest_received, At(received, k, y));
        }
        ++ink.crossings;
        reference_darkest += darkest_reference;
        received_darkest += darkest_received;
      }
      x = end;
    }
  }
  if (ink.crossings == 0 || reference_mass == 0) return ink;
  const auto n = static_cast<double>(ink.crossings);
  ink.ink_share = static_cast<double>(received_mass) / static_cast<double>(reference_mass);
  ink.reference_darkest = static_cast<double>(reference_darkest) / n;
  ink.received_darkest = static_cast<double>(received_darkest) / n;
  return ink;
}

inline std::string Describe(const ChartQuality& q) {
  char text[320];
  std::snprintf(text, sizeof text,
                "paper %ld px: white %.2f%%, 14-15 %.2f%%, dark stray dots %.3f%%, grey stray dots "
                "%.3f%%; ink crossings %ld: black %.1f%%, sharp sides %.1f%%, mean depth %.2f",
                q.paper_pixels, 100 * q.paper_white, 100 * q.paper_light, 100 * q.dark_dots,
                100 * q.grey_dots, q.ink_crossings, 100 * q.ink_black, 100 * q.ink_sharp,
                q.ink_depth);
  return text;
}

}  // namespace orvex::test
