/*
 * Paints the test chart into a FaxPicture by filling rectangles of one grey level. TestChart
 * starts from a white picture and passes one Canvas through the wedge, line and lettering steps,
 * which all draw into that same picture. Letters and diagonals are built from small filled squares
 * too, so Fill is the one place that writes pixels after the white ground is made. Later fills
 * replace earlier ones, so the order matters where shapes overlap.
 */
#include "platform/receiver/transmitter/test_chart.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/receiver/transmitter/glyphs_5x7.h"

namespace orvex::receiver {
namespace {

constexpr std::uint8_t kMidGrey = 7;

// Draws into a picture it does not own; the picture must outlive the canvas.
class Canvas {
 public:
  explicit Canvas(FaxPicture& picture) : picture_(picture) {}

  // Right and bottom are exclusive and are cut to the picture's size, so a shape may run over
  // those edges. A left or top beyond the edge draws nothing.
  void Fill(std::size_t left, std::size_t top, std::size_t right, std::size_t bottom,
            std::uint8_t level) {
    right = std::min(right, picture_.width);
    bottom = std::min(bottom, picture_.height());
    for (std::size_t y = top; y < bottom; ++y)
      for (std::size_t x = left; x < right; ++x)
        picture_.rows[y][x] = level;
  }

  // Text with its top left corner at (left, top), each glyph pixel `scale`
  // pixels square, one blank glyph column between characters.
  void Text(std::size_t left, std::size_t top, std::string_view text, std::size_t scale,
            std::uint8_t level) {
    std::size_t x = left;
    for (const char c : text) {
      // Only set bits are painted, so the background stays visible around and inside the letters.
      const auto rows = GlyphRows(c);
      for (int gy = 0; gy < kGlyphHeight; ++gy)
        for (int gx = 0; gx < kGlyphWidth; ++gx)
          if (rows[static_cast<std::size_t>(gy)] & (0x10 >> gx))
            Fill(x + static_cast<std::size_t>(gx) * scale,
                 top + static_cast<std::size_t>(gy) * scale,
                 x + static_cast<std::size_t>(gx + 1) * scale,
                 top + static_cast<std::size_t>(gy + 1) * scale, level);
      x += static_cast<std::size_t>(kGlyphWidth + 1) * scale;
    }
  }

  void CentredText(std::size_t centre, std::size_t top, std::string_view text, std::size_t scale,
                   std::uint8_t level) {
    // The last character's blank column is left out of the width. "WHITE" at scale 4 is (5 * 6 -
    // 1) * 4 = 116 pixels wide, so centred on 488 it starts at 430.
    const std::size_t width = (text.size() * (kGlyphWidth + 1) - 1) * scale;
    Text(centre - std::min(centre, width / 2), top, text, scale, level);
  }

  // A line `thickness` pixels wide from (x0, y0) to (x1, y1), x0 < x1.
  void Diagonal(std::size_t x0, std::size_t y0, std::size_t x1, std::size_t y1,
                std::size_t thickness, std::uint8_t level) {
    // Each column gets a square of `thickness` pixels. The chart's diagonals move 118 rows over
    // 286 columns, so neighbouring squares overlap and leave no gaps. The row difference is taken
    // in doubles because y1 may be less than y0, where an unsigned subtraction would wrap.
    for (std::size_t x = x0; x < x1; ++x) {
      const double f = static_cast<double>(x - x0) / static_cast<double>(x1 - x0);
      const auto y = static_cast<std::size_t>(
          static_cast<double>(y0) + f * (static_cast<double>(y1) - static_cast<double>(y0)));
      Fill(x, y, x + thickness, y + thickness, level);
    }
  }

 private:
  FaxPicture& picture_;
};

// The 16 steps of 38 columns span columns 24..631 and leave a white margin on the right. Both
// wedges use the same columns, so level k in the upper one stands above level 15 - k in the lower
// one.
void DrawWedges(Canvas& canvas) {
  const TestChartLayout& l = kTestChartLayout;
  for (std::size_t k = 0; k <= kWhiteLevel; ++k) {
    const std::size_t left = l.wedge_left + k * l.wedge_step;
    canvas.Fill(left, l.wedge_top, left + l.wedge_step, l.wedge_bottom,
                static_cast<std::uint8_t>(k));
    canvas.Fill(left, l.reverse_wedge_top, left + l.wedge_step, l.reverse_wedge_bottom,
                static_cast<std::uint8_t>(kWhiteLevel - k));
    // Below 10 the second character is the terminator, so the label reads as one digit: 7 gives
    // "7", 12 gives "12".
    const char label[3] = {static_cast<char>(k >= 10 ? '1' : '0' + k),
                           static_cast<char>(k >= 10 ? '0' + (k - 10) : '\0'), '\0'};
    canvas.CentredText(left + l.wedge_step / 2, l.wedge_bottom + 5, label, 1, kBlackLevel);
  }
}

void DrawFineLines(Canvas& canvas) {
  // Vertical stripes 2, 3, 4 and 6 pixels wide. A sample is one signal
  // period long (about 1.5 pixels at 120 lines per minute, 3 at 240), so
  // narrower stripes cannot come through a fax receiver at all.
  constexpr std::array<std::size_t, 4> kStripeWidths{2, 3, 4, 6};
  constexpr std::size_t kTop = 282;
  constexpr std::size_t kBottom = 372;
  constexpr std::size_t kGroupWidth = 144;
  constexpr std::size_t kGroupGap = 8;
  for (std::size_t group = 0; group < kStripeWidths.size(); ++group) {
    const std::size_t width = kStripeWidths[group];
    const std::size_t left = 32 + group * (kGroupWidth + kGroupGap);
    // The group width of 144 is a multiple of each stripe pair (4, 6, 8 and 12 pixels), so every
    // group holds whole pairs: 36, 24, 18 and 12 of them.
    for (std::size_t x = left; x < left + kGroupWidth; x += 2 * width)
      canvas.Fill(x, kTop, x + width, kBottom, kBlackLevel);
    const char label[2] = {static_cast<char>('0' + width), '\0'};
    canvas.CentredText(left + kGroupWidth / 2, kBottom + 5, label, 1, kBlackLevel);
  }
  // Horizontal stripes 1, 2, 3 and 4 rows high, in four bands.
  constexpr std::size_t kBandTop = 392;
  constexpr std::size_t kBandHeight = 30;
  for (std::size_t height = 1; height <= 4; ++height) {
    const std::size_t top = kBandTop + (height - 1) * kBandHeight;
    // The limit keeps the last two rows of a band white, so neighbouring bands do not run
    // together. With height 4 the stripes start 0, 8, 16 and 24 rows down, and the last ends
    // exactly at the limit of 28.
    for (std::size_t y = top; y + height <= top + kBandHeight - 2; y += 2 * height)
      canvas.Fill(32, y, 312, y + height, kBlackLevel);
  }
  // A box with its diagonals.
  constexpr std::size_t kBoxLeft = 336;
  constexpr std::size_t kBoxRight = 624;
  constexpr std::size_t kBoxTop = 392;
  constexpr std::size_t kBoxBottom = 512;
  canvas.Fill(kBoxLeft, kBoxTop, kBoxRight, kBoxTop + 2, kBlackLevel);
  canvas.Fill(kBoxLeft, kBoxBottom - 2, kBoxRight, kBoxBottom, kBlackLevel);
  canvas.Fill(kBoxLeft, kBoxTop, kBoxLeft + 2, kBoxBottom, kBlackLevel);
  canvas.Fill(kBoxRight - 2, kBoxTop, kBoxRight, kBoxBottom, kBlackLevel);
  // The end points lie two pixels inside the right and bottom edges to make room for the line's
  // thickness, so the diagonals stay within the box.
  canvas.Diagonal(kBoxLeft, kBoxTop, kBoxRight - 2, kBoxBottom - 2, 2, kBlackLevel);
  canvas.Diagonal(kBoxLeft, kBoxBottom - 2, kBoxRight - 2, kBoxTop, 2, kBlackLevel);
}

// The centre of 328 is the middle of columns 16..639, the area to the right of the line-start
// marker, not the middle of the whole chart.
void DrawLettering(Canvas& canvas) {
  canvas.CentredText(kTestChartWidth / 2 + 8, 16, "ORVEX TEST CHART", 5, kBlackLevel);
  canvas.CentredText(kTestChartWidth / 2 + 8, 532, "16 GREY LEVELS", 3, kBlackLevel);
  canvas.CentredText(kTestChartWidth / 2 + 8, 570, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", 2,
                     kBlackLevel);
  // Black and white patches on mid grey, with lettering in both.
  canvas.Fill(32, 610, 632, 700, kMidGrey);
  // Both patches must follow the grey, which would otherwise cover them. It stays visible as 15
  // rows above and below and 72 columns between them.
  canvas.Fill(56, 625, 296, 685, kBlackLevel);
  canvas.Fill(368, 625, 608, 685, kWhiteLevel);
  canvas.CentredText(176, 641, "BLACK", 4, kWhiteLevel);
  canvas.CentredText(488, 641, "WHITE", 4, kBlackLevel);
  canvas.Fill(24, 710, kTestChartWidth, 712, kBlackLevel);
}

}  // namespace

FaxPicture TestChart() {
  FaxPicture chart = UniformPicture(kTestChartWidth, kTestChartHeight, kWhiteLevel);
  Canvas canvas(chart);
  canvas.Fill(0, 0, kTestChartLayout.marker_right, kTestChartHeight, kBlackLevel);
  DrawWedges(canvas);
  DrawFineLines(canvas);
  DrawLettering(canvas);
  return chart;
}

}  // namespace orvex::receiver
