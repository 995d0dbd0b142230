// orvex convert: every pair of formats, there and back, through the
// station's own loaders and savers (and libpng for PNG).
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "files/gif_library.h"
#include "program_run.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

// A picture that uses every colour and a palette that is not a grey ramp.
IndexedPicture Sample() {
  IndexedPicture picture;
  picture.pixels.width = 640;
  // Bars 7 pixels wide that move by 3 levels from row to row, so a shifted, swapped or lost row
  // shows up: x = 20, y = 2 gives (2 + 6) % 16 = 8. At 640 by 60 the picture is as wide as the
  // page and shorter than its 790 rows, so converting it neither crops nor pads.
  for (int y = 0; y < 60; ++y) {
    std::vector<std::uint8_t> row(640);
    for (std::size_t x = 0; x < row.size(); ++x)
      row[x] = static_cast<std::uint8_t>((static_cast<int>(x) / 7 + y * 3) % 16);
    picture.pixels.rows.push_back(row);
  }
  // The components stay within 0 to 63, the range that the giflib test below multiplies by 4 to
  // get 8-bit colours. Entry 1 is (4, 62, 2), entry 15 (60, 48, 30): red and green run in opposite
  // directions, so this can't be taken for a grey ramp.
  for (int i = 0; i < 16; ++i)
    picture.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 4),
                                                    static_cast<std::uint8_t>(63 - i),
                                                    static_cast<std::uint8_t>(i * 2)};
  return picture;
}

const char* const kExtensions[] = {"fig", "gif", "tif", "png"};

// Each format is also paired with itself, which makes 16 pairs and, with the four sources, 36 runs
// of the program. The path is always sample.png to source, to there, and to back in the source's
// format.
TEST(Convert, EveryFormatToEveryOtherAndBackKeepsThePixels) {
  test_env::TempDir dir;
  const IndexedPicture sample = Sample();
  WritePng(dir / "sample.png", sample);
  for (const char* from : kExtensions) {
    const std::string source = dir / (std::string("source.") + from);
    // The steps that the next run depends on are ASSERTs: going on without the file, or with one
    // left by an earlier round under the same name, would give misleading failures.
    ASSERT_EQ(RunOrvex({"convert", dir / "sample.png", source}, dir.path()).exit_code, 0) << from;
    for (const char* to : kExtensions) {
      const std::string there = dir / (std::string("there.") + to);
      const std::string back = dir / (std::string("back.") + from);
      const ProgramResult first = RunOrvex({"convert", source, there}, dir.path());
      ASSERT_EQ(first.exit_code, 0) << from << " -> " << to << ": " << first.err;
      const ProgramResult second = RunOrvex({"convert", there, back}, dir.path());
      ASSERT_EQ(second.exit_code, 0) << to << " -> " << from << ": " << second.err;
      const IndexedPicture result = ReadBack(back);
      // Compares colour indices, not the colours they stand for, so the pixels must survive even
      // where the palette does not.
      EXPECT_EQ(result.pixels.rows, sample.pixels.rows) << from << " -> " << to << " -> " << from;
      // TIF stores no palette: pictures that pass through it come back grey.
      const bool grey = std::string(from) == "tif" || std::string(to) == "tif";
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
  // 812 + 321 x 60 = 20072 bytes. The 60 is the number of rows in Sample(), so changing its height
  // means changing this line too.
  EXPECT_EQ(ReadWholeFile(dir / "Chart.Fig").size(), 812u + 321u * 60u);
  // "II" is the mark of a little-endian TIFF, which shows that the upper-case extension chose the
  // format.
  EXPECT_EQ(ReadWholeFile(dir / "CHART.TIF").substr(0, 2), "II");
  // The exact list shows that the names keep their case and that no other file is left behind. It
  // is in byte order, where "CHART.TIF" comes before "Chart.Fig".
  EXPECT_EQ(FilesIn(dir.path()),
            (std::vector<std::string>{"CHART.TIF", "Chart.Fig", "sample.png"}));
}

// A picture that does not fit the page is cropped or padded, and one line
// says so; one that fits says nothing.
TEST(Convert, SaysWhenThePageCropsOrPadsAPicture) {
  struct Case {
    std::size_t width, height;
    const char* says;  // "" for nothing
  };
  // The cases cover a picture too wide, too narrow, too tall, too wide and too tall at once, and
  // one that fits. A picture with fewer rows than the page gets no message, as the last case
  // shows.
  const Case cases[] = {
      {800, 100, "800 x 100 pixels, cropped to the page's 640 pixels a line"},
      {320, 100, "320 x 100 pixels, padded to the page's 640 pixels a line with colour 0"},
      {640, 900, "640 x 900 pixels, cropped to the page's 790 rows"},
      {700, 800,
       "700 x 800 pixels, cropped to the page's 640 pixels a line; cropped to the "
       "page's 790 rows"},
      {640, 100, ""},
  };
  for (const Case& c : cases) {
    test_env::TempDir dir;
    IndexedPicture picture = Sample();
    picture.pixels.width = c.width;
    // Replaces the sample's rows with a single colour, 9, which differs from the padding's 0, so
    // the edge between picture and padding can be found below.
    picture.pixels.rows.assign(c.height, std::vector<std::uint8_t>(c.width, 9));
    WritePng(dir / "in.png", picture);
    const ProgramResult result = RunOrvex({"convert", dir / "in.png", dir / "out.gif"}, dir.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    if (*c.says == 0) {
      EXPECT_EQ(result.err, "");
    } else {
      // The whole error output is compared, so the picture that breaks both limits must give one
      // line with its two parts joined, not two lines.
      EXPECT_EQ(result.err, "orvex convert: \"" + (dir / "in.png") + "\": " + c.says + "\n");
    }
    const IndexedPicture out = ReadBack(dir / "out.gif");
    EXPECT_EQ(out.pixels.width, 640u);
    // Rows are cut but not added: 900 become 790, while 100 stay 100. Only the width is always
    // brought to 640.
    EXPECT_EQ(out.pixels.height(), std::min<std::size_t>(c.height, 790));
    // The padding is colour 0.
    if (c.width < 640) {
      // For the 320-pixel case, pixel 319 is the last of the picture and pixel 320 the first of
      // the padding.
      EXPECT_EQ(out.pixels.rows[0][c.width - 1], 9);
      EXPECT_EQ(out.pixels.rows[0][c.width], 0);
    }
  }
}

TEST(Convert, AGreyPngIsReadByItsBrightness) {
  // An 8-bit grey PNG, not a palette picture: level = brightness x 15 / 255.
  test_env::TempDir dir;
  const IndexedPicture sample = Sample();
  // Each level is stored as level x 17, which spreads 0 to 15 exactly over 0 to 255. Level 7
  // becomes 119, and 119 x 15 / 255 is 7 again, so no rounding can blur the comparison.
  std::vector<std::uint8_t> grey;
  for (const auto& row : sample.pixels.rows)
    for (const std::uint8_t level : row)
      grey.push_back(static_cast<std::uint8_t>(level * 17));
  // The braces zero the structure, which libpng's simplified API requires before the version and
  // the other fields are set.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 640;
  image.height = static_cast<png_uint_32>(sample.pixels.height());
  image.format = PNG_FORMAT_GRAY;
  ASSERT_TRUE(
      png_image_write_to_file(&image, (dir / "grey.png").c_str(), 0, grey.data(), 0, nullptr));
  ASSERT_EQ(RunOrvex({"convert", dir / "grey.png", dir / "grey.gif"}, dir.path()).exit_code, 0);
  const IndexedPicture back = ReadBack(dir / "grey.gif");
  EXPECT_EQ(back.pixels.rows, sample.pixels.rows);
  // The grey file carries no palette of its own, so the sample's colours can't come back and the
  // grey ramp is expected.
  EXPECT_EQ(back.palette, GreyRampPalette);
}

// GIF87a files of another program, interlaced, with the colours in the
// image's own table or with a comment before the image: the PNG is the
// picture, as it is of the plain file.
TEST(Convert, GiflibsLayoutsGiveThePictureOfThePlainFile) {
  test_env::TempDir dir;
  const IndexedPicture sample = Sample();
  std::vector<std::uint8_t> pixels;
  for (const auto& row : sample.pixels.rows)
    pixels.insert(pixels.end(), row.begin(), row.end());
  std::vector<std::array<std::uint8_t, 3>> colours;
  // Scales the 6-bit components to the 8 bits of a GIF: 63 becomes 252. The palette check below
  // therefore also requires that reading the file undoes this exactly.
  for (const RgbEntry& entry : sample.palette) {
    colours.push_back({static_cast<std::uint8_t>(entry.red * 4),
                       static_cast<std::uint8_t>(entry.green * 4),
                       static_cast<std::uint8_t>(entry.blue * 4)});
  }
  const int height = static_cast<int>(sample.pixels.height());
  // The layout's fields are, in order, interlacing, a colour table in the image itself, and the
  // comment's text. The plain file must stay first, because the others are compared with it at the
  // end.
  const struct {
    const char* name;
    testing::GiflibLayout layout;
  } files[] = {{"plain", {}},
               {"interlaced", {true, false, ""}},
               {"local_table", {false, true, ""}},
               {"comment", {false, false, "made by giflib"}},
               {"all_three", {true, true, "made by giflib"}}};
  std::vector<std::vector<std::uint8_t>> pngs;
  for (const auto& file : files) {
    const std::vector<std::uint8_t> bytes =
        testing::EncodeWithGiflib(640, height, pixels, colours, file.layout);
    ASSERT_FALSE(bytes.empty()) << file.name;
    const std::string gif = dir / (std::string(file.name) + ".gif");
    const std::string png = dir / (std::string(file.name) + ".png");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program is run on the file. Given a name, it would still be open then and might hold
    // back the last bytes.
    std::ofstream(gif, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const ProgramResult result = RunOrvex({"convert", gif, png}, dir.path());
    ASSERT_EQ(result.exit_code, 0) << file.name << ": " << result.err;
    const IndexedPicture back = ReadBack(png);
    EXPECT_EQ(back.pixels.rows, sample.pixels.rows) << file.name;
    EXPECT_EQ(back.palette, sample.palette) << file.name;
    const std::string written = ReadWholeFile(png);
    // One entry is added for each file, and a failed ASSERT leaves the test, so pngs[i] always
    // belongs to files[i] in the loop below.
    pngs.emplace_back(written.begin(), written.end());
  }
  // Equal bytes, not just equal pixels: neither the interlacing nor the comment of the GIF may
  // leave a trace in the PNG. EXPECT_TRUE keeps a failure from printing whole files.
  for (std::size_t i = 1; i < pngs.size(); ++i)
    EXPECT_TRUE(pngs[i] == pngs[0]) << files[i].name;
}

TEST(Convert, PathsLongerThanTheFilesNamesStillWork) {
  test_env::TempDir dir;
  std::string deep = dir.path();
  // Each turn adds 29 characters, so a 20-character directory grows to 49, 78, 107 and then 136,
  // where the loop stops. The number of levels depends on where the temporary directory lies, but
  // the path always reaches 120.
  while (deep.size() < 120)
    deep += "/a-rather-long-directory-name";
  std::filesystem::create_directories(deep);
  WritePng(deep + "/sample.png", Sample());
  const ProgramResult result =
      RunOrvex({"convert", deep + "/sample.png", deep + "/copy.gif"}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Reads the long path back through the GIF loader, so long names are tried for both formats, as
  // input and as output.
  const ProgramResult back =
      RunOrvex({"convert", deep + "/copy.gif", deep + "/copy.png"}, dir.path());
  ASSERT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(ReadBack(deep + "/copy.png").pixels.rows, Sample().pixels.rows);
}

}  // namespace
}  // namespace orvex::test
