// GIF87a files of other programs through the whole load path on a headless
// station: interlaced rows, local colour tables and extension blocks reach
// the page, the palette and the key-menu line as the plain file does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/image_load_save.h"
#include "gif_library.h"
#include "gif_reader_fixtures.h"
#include "picture_fixtures.h"
#include "platform/dos/dos_file.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"
#include "tiff_library.h"

namespace orvex {
namespace {

using testing::Flatten;
using testing::GifFileShape;
using testing::GiflibLayout;
using testing::InterlacedRowOrder;
using testing::Picture;

constexpr int kFill = 7;  // what the page holds before a load

// Colours that are far from the default palette, 8 bits each.
std::vector<std::array<std::uint8_t, 3>> ChartColours() {
  std::vector<std::array<std::uint8_t, 3>> colours;
  for (int i = 0; i < 16; ++i) {
    colours.push_back({static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(i * 12 + 40),
                       static_cast<std::uint8_t>(255 - i * 16)});
  }
  return colours;
}

RgbPalette SixBit(const std::vector<std::array<std::uint8_t, 3>>& colours) {
  RgbPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(colours[i][0] / 4),
                  static_cast<std::uint8_t>(colours[i][1] / 4),
                  static_cast<std::uint8_t>(colours[i][2] / 4)};
  }
  return palette;
}

// The station's test chart as picture lines, repeated to `lines`.
Picture Chart(std::size_t lines) {
  const receiver::FaxPicture chart = receiver::TestChart();
  Picture picture(lines);
  for (std::size_t y = 0; y < lines; ++y) {
    const auto& row = chart.rows[y % chart.rows.size()];
    std::copy_n(row.begin(), kPictureWidth, picture[y].begin());
  }
  return picture;
}

class ForeignGif : public ::testing::Test {
 protected:
  void SetUp() override {
    TheReceiverParams.DownToUp = false;
    ASSERT_EQ(OpenScreenImage(), 0);
    dir_ = station_.TempDir();
  }
  void TearDown() override { CloseScreenImage(); }

  // Writes giflib's file of `picture`, fills the page and loads the file.
  std::uint16_t Load(const std::string& name, const Picture& picture, const GiflibLayout& layout) {
    const auto bytes = testing::EncodeWithGiflib(640, static_cast<int>(picture.size()),
                                                 Flatten(picture), ChartColours(), layout);
    EXPECT_FALSE(bytes.empty());
    testing::WriteBytes(dir_ + name, bytes);
    return LoadFile(name);
  }
  std::uint16_t LoadFile(const std::string& name) {
    station_.FillPage([](int, int) { return kFill; });
    ApplyPalette(FixedBlackWhitePalette);
    palette_ = RgbPalette{};
    return LoadGifImage(dir_ + name, 1, palette_);
  }
  Picture PageRows(int first, int count) const {
    Picture rows(static_cast<std::size_t>(count));
    for (int y = 0; y < count; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(station_.PagePixel(x, first + y));
      }
    }
    return rows;
  }
  // Everything the load left on the page, key-menu line included.
  std::vector<int> WholePage() const {
    std::vector<int> pixels;
    for (int y = 0; y < test::kPageHeight; ++y) {
      for (int x = 0; x < test::kPageWidth; ++x)
        pixels.push_back(station_.PagePixel(x, y));
    }
    return pixels;
  }
  test::HeadlessStation station_;
  std::string dir_;
  RgbPalette palette_{};
};

struct LayoutCase {
  const char* name;
  GiflibLayout layout;
};

class ForeignLayouts : public ForeignGif, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ForeignLayouts, LoadIntoThePageAsThePlainFileDoes) {
  const LayoutCase c = GetParam();
  const Picture picture = Chart(300);
  ASSERT_EQ(Load("PLAIN.GIF", picture, {}), 0);
  const std::vector<int> plain = WholePage();

  ASSERT_EQ(Load(std::string(c.name) + ".GIF", picture, c.layout), 0);
  EXPECT_EQ(ImageLines, 300);
  EXPECT_EQ(palette_, SixBit(ChartColours()));
  EXPECT_EQ(test::DacPalette(station_.card()), palette_);
  EXPECT_EQ(testing::FirstDifference(PageRows(10, 300), picture), "");
  // Below the picture the page keeps what it held.
  EXPECT_EQ(station_.PagePixel(100, 310), kFill);
  // The same page, key-menu line and progress count included.
  EXPECT_TRUE(WholePage() == plain);
  test::WriteTestPng(station_.Frame(), std::string("gif_giflib_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Giflib, ForeignLayouts,
                         ::testing::Values(LayoutCase{"interlaced", {true, false, ""}},
                                           LayoutCase{"local_table", {false, true, ""}},
                                           LayoutCase{"comment", {false, false, "Test chart"}},
                                           LayoutCase{"all_three", {true, true, "Test chart"}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ForeignGif, InterlacedPicturesFillAndClipThePageLikePlainOnes) {
  for (const int lines : {790, 1000}) {
    const Picture picture = Chart(static_cast<std::size_t>(lines));
    ASSERT_EQ(Load("PLAIN.GIF", picture, {}), 0) << lines;
    const std::vector<int> plain = WholePage();
    ASSERT_EQ(Load("INTER.GIF", picture, {true, false, ""}), 0) << lines;
    EXPECT_EQ(ImageLines, lines);
    EXPECT_EQ(testing::FirstDifference(PageRows(10, 790),
                                       Picture(picture.begin(), picture.begin() + 790)),
              "")
        << lines;
    EXPECT_TRUE(WholePage() == plain) << lines;
  }
}

TEST_F(ForeignGif, CutInterlacedFileLeavesTheRowsItDidNotReach) {
  const Picture picture = testing::RandomPicture(200, 41);
  std::vector<std::uint8_t> stored;
  for (const int y : InterlacedRowOrder(200))
    stored.insert(stored.end(), picture[static_cast<std::size_t>(y)].begin(),
                  picture[static_cast<std::size_t>(y)].end());
  GifFileShape shape;
  shape.height = 200;
  shape.interlaced = true;
  shape.colours = ChartColours();
  auto bytes = testing::ReferenceGifOfShape(stored, shape);
  // Enough data for the first pass (rows 0, 8, 16, ...) and part of the
  // second (rows 4, 12, ...); none for the last two.
  bytes.resize(bytes.size() * 3 / 16);
  testing::WriteBytes(dir_ + "CUT.GIF", bytes);
  EXPECT_EQ(LoadFile("CUT.GIF"), dos::kIoReadPastEnd);
  EXPECT_EQ(ImageLines, 200);
  for (int y = 0; y < 200; y += 8) {
    const Picture row = PageRows(10 + y, 1);
    EXPECT_EQ(row[0], picture[static_cast<std::size_t>(y)]) << y;
  }
  for (const int y : {1, 2, 3, 5, 6, 7, 196, 199})
    EXPECT_EQ(station_.PagePixel(320, 10 + y), kFill) << y;
}

}  // namespace
}  // namespace orvex
