// orvex convert: every pair of formats, there and back, through the
// station's own loaders and savers (and libpng for PNG).
#include <gtest/gtest.h>
#include <png.h>

#include "app_fixtures.h"
#include "program_run.h"

namespace orvex::test {
namespace {

// A picture that uses every colour and a palette that is not a grey ramp.
IndexedPicture Sample() {
  // Since x / 7 runs from 0 to 91, each row holds all 16 levels in stripes seven pixels wide. Each
  // row starts three levels further on: row 0 begins with level 0, row 1 with level 3. A shifted,
  // swapped or dropped row therefore shows up in the comparison.
  IndexedPicture picture;
  picture.pixels.width = 640;
  for (int y = 0; y < 60; ++y) {
    std::vector<std::uint8_t> row(640);
    for (int x = 0; x < 640; ++x)
      row[x] = static_cast<std::uint8_t>((x / 7 + y * 3) % 16);
    picture.pixels.rows.push_back(row);
  }
  // All components stay within 0..63; entry 15 is {60, 48, 30}.
  for (int i = 0; i < 16; ++i)
    picture.palette[i] = {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(63 - i),
                          static_cast<std::uint8_t>(i * 2)};
  return picture;
}

const char* const kExtensions[] = {"fig", "gif", "tif", "png"};

// The pairs include a format with itself. The names source, there and back keep input and output
// apart even then, so no conversion reads the file it is writing.
TEST(Convert, EveryFormatToEveryOtherAndBackKeepsThePixels) {
  test_env::TempDir dir;
  const IndexedPicture sample = Sample();
  WritePng(dir / "sample.png", sample);
  for (const char* from : kExtensions) {
    const std::string source = dir / (std::string("source.") + from);
    ASSERT_EQ(RunOrvex({"convert", dir / "sample.png", source}, dir.path()).exit_code, 0) << from;
    for (const char* to : kExtensions) {
      // The same there and back names return in later passes, so convert must also replace a file
      // that already exists.
      const std::string there = dir / (std::string("there.") + to);
      const std::string back = dir / (std::string("back.") + from);
      const ProgramResult first = RunOrvex({"convert", source, there}, dir.path());
      ASSERT_EQ(first.exit_code, 0) << from << " -> " << to << ": " << first.err;
      const ProgramResult second = RunOrvex({"convert", there, back}, dir.path());
      ASSERT_EQ(second.exit_code, 0) << to << " -> " << from << ": " << second.err;
      const IndexedPicture result = ReadBack(back);
      EXPECT_EQ(result.pixels.rows, sample.pixels.rows) << from << " -> " << to << " -> " << from;
      // TIF stores no palette: pictures that pass through it come back grey.
      const bool grey = std::string(from) == "tif" || std::string(to) == "tif";
      // With tif as the source, the colours are already lost in source.tif; with tif in the
      // middle, they are lost on the way there.
      EXPECT_EQ(result.palette, grey ? GreyRampPalette : sample.palette)
          << from << " -> " << to << " -> " << from;
    }
  }
}

TEST(Convert, ExtensionsInAnyCaseAndTheSaversOwnFiles) {
  test_env::TempDir dir;
  WritePng(dir / "sample.png", Sample());
  ASSERT_EQ(RunOrvex({"convert", dir / "sample.png", dir / "Chart.Fig"}, dir.path()).exit_code, 0);
  ASSERT_EQ(RunOrvex({"convert", dir / "Chart.Fig", dir / "CHART.TIF"}, dir.path()).exit_code, 0);
  // For 60 rows this is 812 + 19260 = 20072 bytes.
  EXPECT_EQ(ReadWholeFile(dir / "Chart.Fig").size(), 812u + 321u * 60u);
  // "II" is the TIFF mark for little-endian byte order.
  EXPECT_EQ(ReadWholeFile(dir / "CHART.TIF").substr(0, 2), "II");
  // The names must keep the case they were given, and no other file may be left behind.
  EXPECT_EQ(FilesIn(dir.path()),
            (std::vector<std::string>{"CHART.TIF", "Chart.Fig", "sample.png"}));
}

TEST(Convert, AGreyPngIsReadByItsBrightness) {
  // An 8-bit grey PNG, not a palette picture: level = brightness x 15 / 255.
  test_env::TempDir dir;
  const IndexedPicture sample = Sample();
  // Level 5 becomes 85, and 85 x 15 / 255 is 5 again; level 15 becomes 255. Each level thus comes
  // back exactly, without rounding.
  std::vector<std::uint8_t> grey;
  for (const auto& row : sample.pixels.rows)
    for (const std::uint8_t level : row)
      grey.push_back(static_cast<std::uint8_t>(level * 17));
  png_image image{};
  // libpng's simplified API checks the version, so it is set before the write call.
  image.version = PNG_IMAGE_VERSION;
  image.width = 640;
  image.height = static_cast<png_uint_32>(sample.pixels.height());
  image.format = PNG_FORMAT_GRAY;
  ASSERT_TRUE(
      png_image_write_to_file(&image, (dir / "grey.png").c_str(), 0, grey.data(), 0, nullptr));
  ASSERT_EQ(RunOrvex({"convert", dir / "grey.png", dir / "grey.gif"}, dir.path()).exit_code, 0);
  const IndexedPicture back = ReadBack(dir / "grey.gif");
  EXPECT_EQ(back.pixels.rows, sample.pixels.rows);
  EXPECT_EQ(back.palette, GreyRampPalette);
}

TEST(Convert, PathsLongerThanTheFilesNamesStillWork) {
  test_env::TempDir dir;
  std::string deep = dir.path();
  // Each pass adds 29 characters, so the path ends at 120 or more before the file name is added.
  while (deep.size() < 120)
    deep += "/a-rather-long-directory-name";
  std::filesystem::create_directories(deep);
  WritePng(deep + "/sample.png", Sample());
  const ProgramResult result =
      RunOrvex({"convert", deep + "/sample.png", deep + "/copy.gif"}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The second run reads from the long path what the first one saved there.
  const ProgramResult back =
      RunOrvex({"convert", deep + "/copy.gif", deep + "/copy.png"}, dir.path());
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(ReadBack(deep + "/copy.png").pixels.rows, Sample().pixels.rows);
}

}  // namespace
}  // namespace orvex::test
