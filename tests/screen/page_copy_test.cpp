/*
 * Saves the graphics page to a scratch file, overwrites the page, restores it and compares pixels,
 * then repeats this with missing, shortened and damaged files. The file is a row of 32 equally
 * sized bands, each with its own small header, so a restore can bring back the first bands and
 * still report an error for a later one. Saving also draws a message on rows 0..9, so those rows
 * are compared with a copy taken after the save and the others with Pattern.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos_file.h"
#include "screen/display_driver.h"
#include "screen/page_copy.h"
#include "screen/screen_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using test::HeadlessStation;
using test::kPageHeight;
using test::kPageWidth;

// Gives a colour 0..15 that depends on both coordinates, so shifted rows or swapped planes show
// up. For (5, 27) the low four bits are 3 ^ 15 ^ 11 = 7.
int Pattern(int x, int y) {
  return ((x * 7) ^ (y * 13) ^ (x * y / 5)) & 15;
}

// A band has 4 header bytes, then 25 rows of 4 planes of 80 bytes, which is 8000, and 2 more bytes
// at the end.
constexpr std::uintmax_t kBandBytes = 8006;
constexpr std::uintmax_t kScratchBytes = 32 * kBandBytes;  // 256192

class PageCopy : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    scratch_ = station_.TempDir() + "ORVEX.$$$";
  }
  void TearDown() override { CloseScreenImage(); }

  // Rows of the page that differ from the pattern (the key-menu rows
  // compared with `menu`, a copy taken when the page was saved).
  int RowsDiffering(const std::vector<int>& menu) {
    // Counts rows, not pixels: the first wrong pixel ends the scan of its row.
    int differing = 0;
    for (int y = 0; y < kPageHeight; ++y) {
      for (int x = 0; x < kPageWidth; ++x) {
        const int expected =
            y < 10 ? menu[static_cast<std::size_t>(y * kPageWidth + x)] : Pattern(x, y);
        if (station_.PagePixel(x, y) != expected) {
          ++differing;
          break;
        }
      }
    }
    return differing;
  }
  // Call this after SaveScreenImage, which changes these rows, and before the page is filled
  // again.
  std::vector<int> MenuRows() {
    std::vector<int> menu(10 * kPageWidth);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < kPageWidth; ++x)
        menu[static_cast<std::size_t>(y * kPageWidth + x)] = station_.PagePixel(x, y);
    }
    return menu;
  }

  HeadlessStation station_;
  std::string scratch_;
};

TEST_F(PageCopy, SaveThenRestoreBringsBackEveryRow) {
  station_.FillPage(Pattern);
  ASSERT_EQ(SaveScreenImage(scratch_), 0);
  EXPECT_EQ(std::filesystem::file_size(scratch_), kScratchBytes);
  // The menu rows were saved showing "Working : Please wait.".
  const std::vector<int> menu = MenuRows();
  EXPECT_EQ(station_.PagePixel(0, 0), 15);

  // One flat colour wipes the page, so what matches afterwards must have come from the file.
  station_.FillPage([](int, int) { return 3; });
  ASSERT_EQ(RestoreScreenImage(scratch_), 0);
  EXPECT_EQ(RowsDiffering(menu), 0);
}

TEST_F(PageCopy, EachBandIsAPlanarBlockOf640By25) {
  station_.FillPage(Pattern);
  ASSERT_EQ(SaveScreenImage(scratch_), 0);
  std::ifstream in(scratch_, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), kScratchBytes);
  for (std::size_t band = 0; band < 32; ++band) {
    const unsigned char* b = bytes.data() + band * kBandBytes;
    // The header holds two little-endian words, the width less one and the height less one.
    ASSERT_EQ(b[0] | (b[1] << 8), 639) << band;
    ASSERT_EQ(b[2] | (b[3] << 8), 24) << band;
  }
  // Band 1, its row 2 (page row 27), plane 3 first: pixel 5 is bit 2 of
  // byte 0 of each plane slice.
  const unsigned char* row = bytes.data() + kBandBytes + 4 + 2 * 320;
  // The four plane slices lie 80 bytes apart and weigh 8, 4, 2 and 1. Pattern(5, 27) is 7, so the
  // bits must be 0, 1, 1, 1.
  const int colour = ((row[0] >> 2) & 1) * 8 + ((row[80] >> 2) & 1) * 4 +
                     ((row[160] >> 2) & 1) * 2 + ((row[240] >> 2) & 1);
  EXPECT_EQ(colour, Pattern(5, 27));
}

TEST_F(PageCopy, RestoreOfAMissingFileReportsFileNotFound) {
  EXPECT_EQ(RestoreScreenImage(station_.TempDir() + "none.$$$"), dos::kIoFileNotFound);
}

TEST_F(PageCopy, SaveIntoAMissingDirectoryReportsPathNotFound) {
  EXPECT_EQ(SaveScreenImage(station_.TempDir() + "no/such/ORVEX.$$$"), dos::kIoPathNotFound);
}

TEST_F(PageCopy, AShortFileRestoresTheBandsItHoldsAndReportsReadPastEnd) {
  station_.FillPage(Pattern);
  ASSERT_EQ(SaveScreenImage(scratch_), 0);
  const std::vector<int> menu = MenuRows();
  // Of band 10's 4000 bytes, 3996 are pixels, enough for 12 whole rows of 320 bytes: 250..261. Row
  // 251 is therefore restored, while row 299 belongs to band 11 and keeps the fill colour.
  std::filesystem::resize_file(scratch_, 10 * kBandBytes + 4000);
  station_.FillPage([](int, int) { return 3; });
  EXPECT_EQ(RestoreScreenImage(scratch_), dos::kIoReadPastEnd);
  // Bands 0..9 are back; band 10 is put with what was read (its first 4000
  // bytes, about half its rows); the rest stays as it was.
  for (int y = 10; y < 250; ++y)
    ASSERT_EQ(station_.PagePixel(17, y), Pattern(17, y)) << y;
  EXPECT_EQ(station_.PagePixel(17, 251), Pattern(17, 251));
  EXPECT_EQ(station_.PagePixel(17, 299), 3);
  EXPECT_EQ(station_.PagePixel(17, 700), 3);
}

TEST_F(PageCopy, ADamagedBandHeaderIsNotPut) {
  station_.FillPage(Pattern);
  ASSERT_EQ(SaveScreenImage(scratch_), 0);
  {
    // Opening for both input and output keeps the existing contents; the inner scope closes the
    // stream, so the change is in the file before the restore reads it.
    std::fstream f(scratch_, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(5 * kBandBytes);
    const char huge[4] = {'\xff', '\xff', '\xff', '\x0f'};  // 65536 x 4096 pixels
    f.write(huge, 4);
  }
  station_.FillPage([](int, int) { return 3; });
  EXPECT_EQ(RestoreScreenImage(scratch_), dos::kIoReadPastEnd);
  // Band 4 covers rows 100..124, so these two checks sit on either side of the border with band 5.
  EXPECT_EQ(station_.PagePixel(17, 124), Pattern(17, 124));  // band 4
  EXPECT_EQ(station_.PagePixel(17, 125), 3);                 // band 5 stays
}

TEST_F(PageCopy, NamesAreTakenWithAtMost79Characters) {
  const std::string dir = station_.TempDir();
  std::string name = dir + std::string(79 - dir.size(), 'n');
  ASSERT_EQ(name.size(), 79u);
  // The two names differ only after character 79, so both calls must reach the same file.
  ASSERT_EQ(SaveScreenImage(name + "tail"), 0);
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(RestoreScreenImage(name + "other"), 0);
}

}  // namespace
}  // namespace orvex
