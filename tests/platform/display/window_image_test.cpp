// The window's picture: the frame scaled into the window, nearest pixel,
// with black bars, and drawn again only where the frame changed.
#include "platform/display/window_image.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvex::display {
namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

Rgb PatternColour(int x, int y, int seed) {
  return Rgb{static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 3),
             static_cast<std::uint8_t>((x ^ y) + seed)};
}

Frame PatternFrame(int seed = 0) {
  Frame frame;
  frame.Resize(kFrameWidth, kFrameHeight);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      frame.At(x, y) = PatternColour(x, y, seed);
  return frame;
}

// What every window pixel must show: the nearest frame pixel inside the
// fitted rectangle, black outside it.
void ExpectShows(const WindowImage& image, const Frame& frame) {
  const WindowRect fit = FitFrame(image.width, image.height);
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t expected = 0;
      if (x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height) {
        const Rgb c = frame.At((x - fit.x) * frame.width / fit.width,
                               (y - fit.y) * frame.height / fit.height);
        expected = static_cast<std::uint32_t>(c.red) << 16 |
                   static_cast<std::uint32_t>(c.green) << 8 | c.blue;
      }
      if (image.pixels[static_cast<std::size_t>(y * image.width + x)] != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

struct FitCase {
  int window_width;
  int window_height;
  WindowRect expected;
};

TEST(WindowImage, TheFrameFitsTheWindowInTheMonitorsShape) {
  const FitCase cases[] = {
      {960, 720, {0, 0, 960, 720}},     // the window as it opens
      {1000, 600, {100, 0, 800, 600}},  // wide: bars left and right
      {640, 640, {0, 80, 640, 480}},    // tall: bars above and below
  };
  for (const FitCase& c : cases) {
    const WindowRect fit = FitFrame(c.window_width, c.window_height);
    EXPECT_EQ(fit.x, c.expected.x) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(fit.y, c.expected.y) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(fit.width, c.expected.width) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(fit.height, c.expected.height) << c.window_width << "x" << c.window_height;
  }
}

TEST(WindowImage, TheFirstFrameIsDrawnWholeWithItsBars) {
  WindowImage image;
  const Frame frame = PatternFrame();
  const std::vector<RowSpan> drawn = UpdateWindowImage(frame, 1000, 600, false, image);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].first, 0);
  EXPECT_EQ(drawn[0].end, 600);
  ExpectShows(image, frame);
}

// A capture adds a line: only the window rows that show it are drawn, and
// the window then shows the new frame everywhere.
TEST(WindowImage, OnlyTheRowsShowingAChangedLineAreDrawnAgain) {
  WindowImage image;
  Frame frame = PatternFrame();
  UpdateWindowImage(frame, 960, 720, false, image);
  EXPECT_TRUE(UpdateWindowImage(frame, 960, 720, false, image).empty());

  for (int x = 0; x < frame.width; ++x) {
    frame.At(x, 100) = Rgb{255, 255, 255};
    frame.At(x, 101) = Rgb{1, 2, 3};
    frame.At(x, 300) = Rgb{9, 9, 9};
  }
  const std::vector<RowSpan> drawn = UpdateWindowImage(frame, 960, 720, false, image);
  // 720 window rows for 480 frame rows: rows 100 and 101 are window rows
  // 150..152, row 300 is window rows 450 and 451.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].first, 150);
  EXPECT_EQ(drawn[0].end, 153);
  EXPECT_EQ(drawn[1].first, 450);
  EXPECT_EQ(drawn[1].end, 452);
  ExpectShows(image, frame);
}

TEST(WindowImage, ANewWindowSizeOrAskingForItDrawsTheWholeWindow) {
  WindowImage image;
  const Frame frame = PatternFrame();
  UpdateWindowImage(frame, 960, 720, false, image);
  std::vector<RowSpan> drawn = UpdateWindowImage(frame, 800, 700, false, image);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].end, 700);
  ExpectShows(image, frame);
  drawn = UpdateWindowImage(frame, 800, 700, true, image);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].end, 700);

  Frame ega;
  ega.Resize(640, 350);
  drawn = UpdateWindowImage(ega, 800, 700, false, image);
  ASSERT_EQ(drawn.size(), 1u);
  ExpectShows(image, ega);
}

}  // namespace
}  // namespace orvex::display
