// The six entry points on a headless station: the page, the palette, the
// key-menu line and the files they make.
#include "files/image_load_save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory_resource>

#include "files/fig_format.h"
#include "files/file_driver.h"
#include "files/files_state.h"
#include "files/gif_reader.h"
#include "files/image_name.h"
#include "files/memory_stream.h"
#include "files/tif_format.h"
#include "gif_library.h"
#include "picture_fixtures.h"
#include "platform/dos/dos_clock.h"
#include "platform/dos/dos_file.h"
#include "platform/graph/graph.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/key_menu.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"
#include "tiff_library.h"

namespace orvex {
namespace {

using testing::Picture;
using testing::ReadBytes;
using testing::WriteBytes;

enum class Format { kFig, kGif, kTif };

// One row of the table behind the parameterized tests. `save` takes the name, the page offset of
// the first pixel and the palette to store; `load` takes the name, a flag that asks for the
// palette to be put on the card, and the palette it fills.
struct FormatOps {
  Format format;
  const char* extension;
  // A save may be given a name without the extension and adds it; the loads below are called with
  // the extension written out.
  std::uint16_t (*save)(std::string_view, std::uint16_t, const RgbPalette&);
  std::uint16_t (*load)(std::string_view, std::uint8_t, RgbPalette&);
};

const FormatOps kFormats[] = {{Format::kFig, ".FIG", SaveFigImage, LoadFigImage},
                              {Format::kGif, ".GIF", SaveGifImage, LoadGifImage},
                              {Format::kTif, ".TIF", SaveTifImage, LoadTifImage}};

// The mask keeps the value a 4-bit colour, and mixing x with y makes shifted or swapped rows show
// up. At (100, 20) the terms are 700, 260 and 400; their low four bits 12, 4 and 0 combine to 8.
int Pattern(int x, int y) {
  return ((x * 7) ^ (y * 13) ^ (x * y / 5)) & 15;
}

// Components stay within the 0 to 63 of a VGA DAC: red climbs from 3 to 63, green falls from 63 to
// 33, blue wraps at 64.
RgbPalette ColourfulPalette() {
  RgbPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(i * 4 + 3), static_cast<std::uint8_t>(63 - i * 2),
                  static_cast<std::uint8_t>((i * 11) % 64)};
  }
  // A fixed entry with both ends of the range and a middle value. The giflib test looks for it as
  // 255, 0, 130.
  palette[2] = {63, 0, 32};
  return palette;
}

// The DOS clock at a given local date and time (the year does not matter
// to the names).
void SetDosClock(unsigned month, unsigned day, int hour, int minute) {
  using namespace std::chrono;
  const sys_days date = year{2024} / std::chrono::month{month} / std::chrono::day{day};
  const auto at = date + hours{hour} + minutes{minute} + seconds{31};
  const std::int64_t millis = duration_cast<milliseconds>(at.time_since_epoch()).count();
  // The lambda returns one stored instant, so this clock stands still. Two saves in a row
  // therefore get the same dated name, which the tests of taken names depend on.
  dos::SetHostClock([millis] { return millis; });
  dos::ResetStationOffset();
}

// The page and the settings under test are globals, so the fixture puts the ones it relies on into
// a known state before each test. ImageLines is not among them: a test that saves must set it
// first.
class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared because tests check that a refused save leaves it empty.
    LastImageName.clear();
    // The default settings capture bottom-up; the viewer's saves do not.
    TheReceiverParams.DownToUp = false;
    ASSERT_EQ(OpenScreenImage(), 0);
    // Names are built as dir_ + "chart", so this path has to end in a slash.
    dir_ = station_.TempDir();
  }
  // googletest runs this after a failed ASSERT too, so tests that call SetDosClock need not put
  // the host clock back themselves.
  void TearDown() override {
    CloseScreenImage();
    dos::SetHostClock({});
    dos::ResetStationOffset();
  }

  // The page rows from `first`, `count` of them, as picture lines.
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
  // The key-menu rows 0 to 9, pixel by pixel.
  std::vector<int> MenuRows() const {
    std::vector<int> rows;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < kPictureWidth; ++x)
        rows.push_back(station_.PagePixel(x, y));
    }
    return rows;
  }
  test::HeadlessStation station_;
  std::string dir_;
};

class EveryFormat : public ImageFiles, public ::testing::WithParamInterface<FormatOps> {};

std::string FormatName(const ::testing::TestParamInfo<FormatOps>& param_info) {
  // Skips the dot, giving "FIG" for ".FIG": googletest accepts no dots in parameter names.
  return std::string(param_info.param.extension + 1);
}

// The palette rule: FIG and GIF give back the palette they were saved with, while TIF gives the
// grey ramp whatever was passed to the save.
TEST_P(EveryFormat, RoundTripPixelForPixelWithThePaletteRule) {
  const FormatOps ops = GetParam();
  station_.FillPage(Pattern);
  ImageLines = 790;
  const RgbPalette saved_palette = ColourfulPalette();
  ASSERT_EQ(ops.save(dir_ + "chart", 0, saved_palette), 0);
  EXPECT_EQ(LastImageName, dir_ + "chart" + ops.extension);
  ASSERT_TRUE(std::filesystem::exists(dir_ + "chart" + ops.extension));
  const Picture picture = PageRows(10, 790);

  // Page, line count and palette are all set to other values, so that a load which left one of
  // them alone would fail the checks.
  station_.FillPage([](int, int) { return 0; });
  ImageLines = 0;
  RgbPalette palette{};
  palette.fill({1, 1, 1});
  ASSERT_EQ(ops.load(dir_ + "chart" + ops.extension, 1, palette), 0);
  EXPECT_EQ(ImageLines, 790);
  EXPECT_EQ(testing::FirstDifference(PageRows(10, 790), picture), "");
  const RgbPalette expected = ops.format == Format::kTif ? GreyRampPalette : saved_palette;
  EXPECT_EQ(palette, expected);
  // The load was called with flag 1, so the card's DAC must hold the same palette that was handed
  // back.
  EXPECT_EQ(test::DacPalette(station_.card()), expected);
}

// Together with the next test this pins the limit: 10 lines are refused, 11 are saved. The refusal
// has to come before the name is recorded, the file made or the progress line drawn.
TEST_P(EveryFormat, TenLinesAreTooSmallAndTouchNothing) {
  const FormatOps ops = GetParam();
  ImageLines = 10;
  const std::vector<int> menu = MenuRows();
  EXPECT_EQ(ops.save(dir_ + "SMALL", 0, CurrentPalette), kImageTooSmall);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "SMALL" + ops.extension));
  EXPECT_TRUE(LastImageName.empty());
  EXPECT_EQ(MenuRows(), menu);
}

TEST_P(EveryFormat, ElevenLinesAreSaved) {
  const FormatOps ops = GetParam();
  station_.FillPage(Pattern);
  ImageLines = 11;
  ASSERT_EQ(ops.save(dir_ + "ELEVEN", 0, CurrentPalette), 0);
  station_.FillPage([](int, int) { return 5; });
  RgbPalette palette{};
  ASSERT_EQ(ops.load(dir_ + "ELEVEN" + ops.extension, 1, palette), 0);
  EXPECT_EQ(ImageLines, 11);
  // Rows below the picture keep what they held.
  EXPECT_EQ(station_.PagePixel(100, 21), 5);
  // Eleven lines from row 10 fill rows 10 to 20, so row 20 is the last one loaded. Pattern gives 8
  // here, which differs from the 5 the page was filled with.
  EXPECT_EQ(station_.PagePixel(100, 20), Pattern(100, 20));
}

// The zoom or a hard copy marked the page as written over; a file
// operation puts that behind it.
TEST_P(EveryFormat, SavesAndLoadsClearThePageOverwrittenFlag) {
  const FormatOps ops = GetParam();
  station_.FillPage(Pattern);
  ImageLines = 40;
  PageOverwritten = true;
  ASSERT_EQ(ops.save(dir_ + "MARKED", 0, CurrentPalette), 0);
  EXPECT_FALSE(PageOverwritten);
  // Set again because the save has just cleared it; otherwise the load's part would not be tested.
  PageOverwritten = true;
  RgbPalette palette{};
  ASSERT_EQ(ops.load(dir_ + "MARKED" + ops.extension, 1, palette), 0);
  EXPECT_FALSE(PageOverwritten);
}

TEST_P(EveryFormat, MissingFileGives2AndAZeroPalette) {
  const FormatOps ops = GetParam();
  station_.FillPage(Pattern);
  // Moves the view away first, so that the start address checked below has to come from the load,
  // even though that load fails.
  SetDisplayOrigin(16, 200);
  ImageLines = 123;
  const std::vector<int> menu = MenuRows();
  RgbPalette palette = ColourfulPalette();
  EXPECT_EQ(ops.load(dir_ + "NOTHERE" + ops.extension, 1, palette), dos::kIoFileNotFound);
  // The caller's palette is zeroed on failure, not left as it was.
  EXPECT_EQ(palette, RgbPalette{});
  // A page row is 640 / 8 = 80 bytes, so this start address is page row 10, the first row under
  // the menu.
  EXPECT_EQ(station_.card().crtc().StartAddress(), 10 * 80);
  EXPECT_EQ(station_.card().crtc().LineCompare(), SplitLine);
  EXPECT_EQ(ImageLines, 123);
  EXPECT_EQ(MenuRows(), menu);
  for (int y = 10; y < 800; y += 97) {
    for (int x = 0; x < 640; x += 13)
      ASSERT_EQ(station_.PagePixel(x, y), Pattern(x, y));
  }
}

// A saved line is the 640 page pixels from column `offset` on, running into
// the next row.
TEST_P(EveryFormat, OffsetSavesRunIntoTheNextRow) {
  const FormatOps ops = GetParam();
  // 8 is a whole byte of display memory, 3 falls inside a byte, and 640 moves the picture by
  // exactly one row.
  for (const std::uint16_t offset : {std::uint16_t{8}, std::uint16_t{3}, std::uint16_t{640}}) {
    // Filled anew for each offset, since the load of the previous round has drawn over these rows.
    station_.FillPage(Pattern);
    ImageLines = 40;
    ASSERT_EQ(ops.save(dir_ + "SHIFT", offset, CurrentPalette), 0);
    RgbPalette palette{};
    ASSERT_EQ(ops.load(dir_ + "SHIFT" + ops.extension, 0, palette), 0);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int column = x + offset;
        // With offset 8, pixel x = 635 comes from column 643, which is column 3 one row further
        // down.
        const int expected = Pattern(column % 640, 10 + y + column / 640);
        ASSERT_EQ(station_.PagePixel(x, 10 + y), expected) << offset << " " << x << " " << y;
      }
    }
  }
}

// The last line of a whole page saved with an offset runs past the page's
// last row into display memory beyond it, which the card holds as well.
TEST_P(EveryFormat, OffsetSaveOfTheWholePageStaysInDisplayMemory) {
  const FormatOps ops = GetParam();
  station_.FillPage(Pattern);
  ImageLines = 790;
  ASSERT_EQ(ops.save(dir_ + "WHOLE", 640, CurrentPalette), 0);
  RgbPalette palette{};
  ASSERT_EQ(ops.load(dir_ + "WHOLE" + ops.extension, 0, palette), 0);
  EXPECT_EQ(ImageLines, 790);
  for (int x = 0; x < 640; x += 7)
    ASSERT_EQ(station_.PagePixel(x, 798), Pattern(x, 799)) << x;
}

TEST_P(EveryFormat, BottomUpCapturesAreSavedFromTheirFirstRow) {
  const FormatOps ops = GetParam();
  station_.FillPage(Pattern);
  TheReceiverParams.DownToUp = true;
  ImageLines = 300;
  ASSERT_EQ(ops.save(dir_ + "UP", 0, CurrentPalette), 0);
  // Cleared before PageRows and the load, so that the flag affects nothing but the save.
  TheReceiverParams.DownToUp = false;
  // A bottom-up capture ends at the page's last row, so 300 lines start at row 800 - 300 = 500.
  // The load then draws them from row 10 like any other picture.
  const Picture rows = PageRows(500, 300);
  RgbPalette palette{};
  ASSERT_EQ(ops.load(dir_ + "UP" + ops.extension, 0, palette), 0);
  EXPECT_EQ(ImageLines, 300);
  EXPECT_EQ(testing::FirstDifference(PageRows(10, 300), rows), "");
}

TEST_P(EveryFormat, EmptyNameIsTheDateAndTimeInTheCurrentDirectory) {
  const FormatOps ops = GetParam();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  SetDosClock(3, 3, 9, 7);
  station_.FillPage(Pattern);
  ImageLines = 20;
  PictureSaves.clear();
  // The result is kept and checked after the directory is restored: a failed ASSERT here would
  // return with the process still in dir_, and later tests would run there.
  const std::uint16_t first = ops.save("", 0, CurrentPalette);
  std::filesystem::current_path(previous);
  // Day 03, month 03, hour 09, minute 07. Day and month are equal here; the test of the archive
  // directory shows which comes first.
  const std::string name = std::string("03030907") + ops.extension;
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ + name));
  // The name is kept whole, so that it still leads to the file from
  // another directory.
  EXPECT_EQ(LastImageName, dir_ + name);
  ASSERT_EQ(PictureSaves.size(), 1u);
  EXPECT_EQ(PictureSaves[0].name, dir_ + name);
  EXPECT_EQ(PictureSaves[0].result, 0);
  EXPECT_FALSE(PictureSaves[0].replaced);
}

TEST_P(EveryFormat, ADatedNameTakenTakesTheNextFreeOneAndReplacesNothing) {
  const FormatOps ops = GetParam();
  const std::string ext = ops.extension;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  SetDosClock(3, 3, 9, 7);
  station_.FillPage(Pattern);
  // A file of the third name that no save made.
  WriteBytes(dir_ + "03030907_3" + ext, {1, 2, 3});
  PictureSaves.clear();
  std::vector<std::uint16_t> results;
  // The clock stands still, so all three saves ask for 03030907. The first gets it, the second
  // takes _2, and the third finds _2 and _3 taken and takes _4. The differing line counts tell the
  // files apart afterwards.
  for (const std::uint16_t lines : {std::uint16_t{20}, std::uint16_t{30}, std::uint16_t{40}}) {
    ImageLines = lines;
    results.push_back(ops.save("", 0, CurrentPalette));
  }
  std::filesystem::current_path(previous);
  EXPECT_EQ(results, (std::vector<std::uint16_t>{0, 0, 0}));
  // Each picture in its own file: the first one still holds its 20 lines.
  RgbPalette palette{};
  for (const auto& [file, lines] : std::vector<std::pair<std::string, int>>{
           {"03030907" + ext, 20}, {"03030907_2" + ext, 30}, {"03030907_4" + ext, 40}}) {
    ASSERT_EQ(ops.load(dir_ + file, 0, palette), 0) << file;
    EXPECT_EQ(ImageLines, lines) << file;
  }
  // The foreign file must keep its three bytes: a taken number is passed over even when no save of
  // this session made it.
  EXPECT_EQ(ReadBytes(dir_ + "03030907_3" + ext), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(LastImageName, dir_ + "03030907_4" + ext);
  ASSERT_EQ(PictureSaves.size(), 3u);
  EXPECT_EQ(PictureSaves[1].name, dir_ + "03030907_2" + ext);
  EXPECT_EQ(PictureSaves[2].name, dir_ + "03030907_4" + ext);
}

TEST_P(EveryFormat, ADirectoryNameIsTheDateAndTimeInThatDirectory) {
  const FormatOps ops = GetParam();
  std::filesystem::create_directory(dir_ + "archive");
  SetDosClock(12, 21, 14, 5);
  station_.FillPage(Pattern);
  ImageLines = 20;
  ASSERT_EQ(ops.save(dir_ + "archive/", 0, CurrentPalette), 0);
  // The trailing slash makes the name a directory. The second save falls in the same minute and so
  // gets the suffix _2, just as in the current directory.
  ASSERT_EQ(ops.save(dir_ + "archive/", 0, CurrentPalette), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "archive/21121405" + ops.extension));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "archive/21121405_2" + ops.extension));
  EXPECT_EQ(LastImageName, dir_ + "archive/21121405_2" + ops.extension);
}

TEST_P(EveryFormat, ANamedSaveReplacesItsFileAndSaysSo) {
  const FormatOps ops = GetParam();
  station_.FillPage(Pattern);
  ImageLines = 20;
  PictureSaves.clear();
  ASSERT_EQ(ops.save(dir_ + "chart", 0, CurrentPalette), 0);
  ImageLines = 30;
  // A name the caller chose gets no numbered suffix: the second save overwrites the first, and
  // `replaced` is the record of it. The 30 lines loaded below show that the newer picture is in
  // the file.
  ASSERT_EQ(ops.save(dir_ + "chart", 0, CurrentPalette), 0);
  ASSERT_EQ(PictureSaves.size(), 2u);
  EXPECT_FALSE(PictureSaves[0].replaced);
  EXPECT_TRUE(PictureSaves[1].replaced);
  RgbPalette palette{};
  ASSERT_EQ(ops.load(dir_ + "chart" + ops.extension, 0, palette), 0);
  EXPECT_EQ(ImageLines, 30);
}

TEST_P(EveryFormat, ARelativeNameIsKeptWhole) {
  const FormatOps ops = GetParam();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::create_directory(dir_ + "sub");
  std::filesystem::current_path(dir_ + "sub");
  station_.FillPage(Pattern);
  ImageLines = 20;
  const std::uint16_t saved = ops.save("../chart", 0, CurrentPalette);
  std::filesystem::current_path(previous);
  EXPECT_EQ(saved, 0);
  // The name is made absolute and its ".." resolved: "../chart" from sub becomes dir_ + "chart",
  // with no "sub/.." left in it. The check that it exists runs after leaving sub for that reason.
  EXPECT_EQ(LastImageName, dir_ + "chart" + ops.extension);
  EXPECT_TRUE(std::filesystem::exists(LastImageName));
}

TEST_P(EveryFormat, LastImageNameIsSetEvenWhenTheFileCannotBeMade) {
  const FormatOps ops = GetParam();
  ImageLines = 20;
  const std::string name = dir_ + "no/such/dir/FAX";
  EXPECT_EQ(ops.save(name, 0, CurrentPalette), dos::kIoPathNotFound);
  // The name is recorded before the file is created, so a failed save still tells which file was
  // meant, extension included.
  EXPECT_EQ(LastImageName, name + ops.extension);
}

TEST_P(EveryFormat, FullDiskGives101) {
  const FormatOps ops = GetParam();
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  // Linux's /dev/full opens normally but fails writes for lack of space. The link carries the
  // extension because the save adds it to the name it is given.
  std::filesystem::create_symlink("/dev/full", dir_ + "FULL" + ops.extension);
  ImageLines = 100;
  EXPECT_EQ(ops.save(dir_ + "FULL", 0, CurrentPalette), dos::kIoDiskFull);
}

TEST_P(EveryFormat, NamesKeepTheirCaseAndAreCutTo79Characters) {
  const FormatOps ops = GetParam();
  ImageLines = 12;
  ASSERT_EQ(ops.save(dir_ + "Chart", 0, CurrentPalette), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "Chart" + ops.extension));
  // A name of 79 characters or more loses its extension to the cut.
  const std::string base = dir_ + std::string(79 - dir_.size() - 2, 'n');
  // `base` is 77 characters and the extension makes it 81; the cut to 79 leaves the dot and one
  // letter, as in ".F". This needs dir_ to be shorter than 77 characters.
  ASSERT_EQ(ops.save(base, 0, CurrentPalette), 0);
  EXPECT_EQ(LastImageName.size(), 79u);
  EXPECT_EQ(LastImageName, (base + ops.extension).substr(0, 79));
  EXPECT_TRUE(std::filesystem::exists(LastImageName));
}

TEST_P(EveryFormat, PicturesTallerThanThePageStopAtItsLastRow) {
  const FormatOps ops = GetParam();
  // A saved page of 790 rows, then its header made to claim 1000 lines.
  station_.FillPage(Pattern);
  ImageLines = 790;
  ASSERT_EQ(ops.save(dir_ + "TALL", 0, CurrentPalette), 0);
  const std::string file = dir_ + "TALL" + ops.extension;
  std::vector<std::uint8_t> bytes = ReadBytes(file);
  // Each case overwrites the stored height, low byte first: 1000 is 0x03E8, so 0xE8 and then 3.
  switch (ops.format) {
    case Format::kFig:
      bytes[42] = 1000 & 0xFF;
      bytes[43] = 1000 >> 8;
      break;
    // The screen header takes 13 bytes and the 16-colour table 48, so the image descriptor starts
    // at 61; its height follows the separator, left, top and width at 61 + 7 = 68. This holds as
    // long as the save writes no block before the image.
    case Format::kGif:
      bytes[68] = 1000 & 0xFF;
      bytes[69] = 1000 >> 8;
      break;
    case Format::kTif: {
      // 1000 rows in strips of 790: the second strip lies past the file's end.
      bytes[10 + 2 * 12 + 8] = 1000 & 0xFF;
      bytes[10 + 2 * 12 + 9] = 1000 >> 8;
      break;
    }
  }
  WriteBytes(file, bytes);
  const Picture picture = PageRows(10, 790);
  station_.FillPage([](int, int) { return 0; });
  RgbPalette palette{};
  // The loader reads nothing past the page's last row: no read error comes.
  EXPECT_EQ(ops.load(file, 0, palette), 0);
  // The line count is the header's claim, not the number of lines drawn.
  EXPECT_EQ(ImageLines, 1000);
  EXPECT_EQ(testing::FirstDifference(PageRows(10, 790), picture), "");
  // Saved again, bottom-up or not, the picture is what the page holds.
  TheReceiverParams.DownToUp = true;
  // ImageLines is still 1000, so the save has to limit it to the page's 790 rows. Counted from the
  // bottom without that limit, the picture would start at 800 - 1000, 200 rows above the page.
  ASSERT_EQ(ops.save(dir_ + "AGAIN", 0, CurrentPalette), 0);
  TheReceiverParams.DownToUp = false;
  RgbPalette again{};
  station_.FillPage([](int, int) { return 0; });
  EXPECT_EQ(ops.load(dir_ + "AGAIN" + ops.extension, 0, again), 0);
  EXPECT_EQ(ImageLines, 790);
  EXPECT_EQ(testing::FirstDifference(PageRows(10, 790), picture), "");
}

TEST_P(EveryFormat, PaletteIsAppliedAsAskedAndTifAlways) {
  const FormatOps ops = GetParam();
  ImageLines = 12;
  ASSERT_EQ(ops.save(dir_ + "PAL", 0, ColourfulPalette()), 0);
  // Puts a known palette on the card, so that a load with flag 0 can be seen to leave it there.
  // The TIF load sets its grey ramp regardless of the flag.
  ApplyPalette(FixedBlackWhitePalette);
  RgbPalette palette{};
  ASSERT_EQ(ops.load(dir_ + "PAL" + ops.extension, 0, palette), 0);
  EXPECT_EQ(test::DacPalette(station_.card()),
            ops.format == Format::kTif ? GreyRampPalette : FixedBlackWhitePalette);
}

TEST_P(EveryFormat, ProgressShowsLinesDoneOverTheTotal) {
  const FormatOps ops = GetParam();
  ImageLines = 37;
  ASSERT_EQ(ops.save(dir_ + "PROG", 0, CurrentPalette), 0);
  // Taken before the line is drawn by hand, which overwrites the same rows.
  const std::vector<int> after_save = MenuRows();
  // The same line drawn by hand: the menu text, then the count over its
  // "000".
  DrawKeyMenu(0, 0, "~Please wait for saving image.~            Saved line/Total lines :  000/ 37");
  graph::SetFillStyle(graph::FillPattern::kEmpty, 0);
  graph::SetColor(9);
  // The digits start at character 67, the tildes taking no space: 29 of text, 12 blanks, 24 of
  // label and 2 blanks. At 8 pixels each that is x = 536. The bar wipes the "000" there, since new
  // digits would otherwise mix with the old ones.
  graph::Bar(536, 2, 560, 9);
  graph::OutTextXY(536, 2, " 37");
  EXPECT_TRUE(MenuRows() == after_save);

  RgbPalette palette{};
  ASSERT_EQ(ops.load(dir_ + "PROG" + ops.extension, 1, palette), 0);
  const std::vector<int> after_load = MenuRows();
  // The load's text is one character longer in both parts and has two blanks fewer between them,
  // so its count also starts at character 67 and the same bar fits.
  DrawKeyMenu(0, 0, "~Please wait for loading image.~          Loaded line/Total lines :  000/ 37");
  graph::SetFillStyle(graph::FillPattern::kEmpty, 0);
  graph::SetColor(9);
  graph::Bar(536, 2, 560, 9);
  graph::OutTextXY(536, 2, " 37");
  EXPECT_TRUE(MenuRows() == after_load);
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::ValuesIn(kFormats), FormatName);

TEST_F(ImageFiles, FigOf790LinesIsTheDocumentedSize) {
  station_.FillPage(Pattern);
  ImageLines = 790;
  ASSERT_EQ(SaveFigImage(dir_ + "FULLPAGE", 0, CurrentPalette), 0);
  const std::vector<std::uint8_t> bytes = ReadBytes(dir_ + "FULLPAGE.FIG");
  // 812 bytes come before the lines and each line takes 321, a byte for every two pixels and one
  // more: 812 + 790 * 321 = 254402.
  ASSERT_EQ(bytes.size(), 254'402u);
  EXPECT_EQ(bytes[40] | (bytes[41] << 8), 640);
  EXPECT_EQ(bytes[42] | (bytes[43] << 8), 790);
  EXPECT_EQ(bytes[39], GetVideoMode());
  const std::uint8_t first = bytes[812];
  // The left pixel is in the high half of the byte. Pattern gives 2 and 7 for the first two pixels
  // of row 10, so the byte is 2 * 16 + 7 = 39.
  EXPECT_EQ(first, Pattern(0, 10) * 16 + Pattern(1, 10));
}

TEST_F(ImageFiles, TruncatedFigDrawsTheLinesItHas) {
  station_.FillPage(Pattern);
  ImageLines = 500;
  ASSERT_EQ(SaveFigImage(dir_ + "CUT", 0, CurrentPalette), 0);
  std::filesystem::resize_file(dir_ + "CUT.FIG", 812 + 321 * 100);
  const Picture picture = PageRows(10, 100);
  station_.FillPage([](int, int) { return 7; });
  RgbPalette palette{};
  EXPECT_EQ(LoadFigImage(dir_ + "CUT.FIG", 1, palette), dos::kIoReadPastEnd);
  // Line count and palette come from the intact start of the file, so both are set although the
  // load reports an error.
  EXPECT_EQ(ImageLines, 500);
  EXPECT_EQ(palette, CurrentPalette);
  EXPECT_EQ(testing::FirstDifference(PageRows(10, 100), picture), "");
  // Row 110 would hold the first missing line; it keeps the fill colour.
  EXPECT_EQ(station_.PagePixel(3, 110), 7);
}

TEST_F(ImageFiles, GifFilesAreReadByGiflib) {
  station_.FillPage(Pattern);
  ImageLines = 200;
  ASSERT_EQ(SaveGifImage(dir_ + "G", 0, ColourfulPalette()), 0);
  const testing::GifImage image = testing::DecodeWithGiflib(ReadBytes(dir_ + "G.GIF"));
  ASSERT_EQ(image.error, 0);
  ASSERT_EQ(image.height, 200);
  const Picture rows = PageRows(10, 200);
  std::vector<std::uint8_t> flat;
  for (const auto& row : rows)
    flat.insert(flat.end(), row.begin(), row.end());
  EXPECT_TRUE(image.pixels == flat);
  // The 6-bit components are spread over the full 8 bits: 63 becomes 255, and 32 becomes 130 where
  // a plain times 4 would give 128. Dividing by 4 brings back 63 and 32.
  EXPECT_EQ(image.colours[2], (std::array<std::uint8_t, 3>{255, 0, 130}));
}

TEST_F(ImageFiles, TifFilesAreReadByLibtiff) {
  station_.FillPage(Pattern);
  ImageLines = 200;
  ASSERT_EQ(SaveTifImage(dir_ + "T", 0, ColourfulPalette()), 0);
  const testing::LibtiffImage image = testing::ReadWithLibtiff(dir_ + "T.TIF");
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(image.height, 200u);
  const Picture rows = PageRows(10, 200);
  std::vector<std::uint8_t> flat;
  for (const auto& row : rows)
    flat.insert(flat.end(), row.begin(), row.end());
  // The stored values must be the page's colour numbers themselves; ColourfulPalette plays no part
  // in them.
  EXPECT_TRUE(image.pixels == flat);
}

TEST_F(ImageFiles, GifSaveWithoutMemoryForItsTablesMakesNoFile) {
  ImageLines = 50;
  // null_memory_resource throws std::bad_alloc on every allocation, so the save fails as soon as
  // it asks the default resource for its tables. Ordinary strings do not use that resource and
  // keep working.
  std::pmr::memory_resource* previous =
      std::pmr::set_default_resource(std::pmr::null_memory_resource());
  const std::uint16_t result = SaveGifImage(dir_ + "NOMEM", 0, CurrentPalette);
  // Restored before the checks, so that later code using the default resource can allocate again.
  std::pmr::set_default_resource(previous);
  EXPECT_EQ(result, 8);
  // The memory has to be obtained before the file is created, or an empty file would be left
  // behind. The name is recorded even so.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "NOMEM.GIF"));
  EXPECT_EQ(LastImageName, dir_ + "NOMEM.GIF");
}

TEST_F(ImageFiles, GifWithBadCodesLoadsAndReportsThem) {
  // Clear, a pixel, one code far beyond the table, the end.
  testing::GifFileShape shape;
  // One row is enough: 16 clears, 3 is a pixel and 17 ends the data, in 5-bit codes. The first
  // free code after a clear is 18, so 30 lies well beyond what the table can hold at that point.
  shape.height = 1;
  const auto bytes =
      testing::MakeGifFile(shape, testing::PackGifCodes({16, 3, 30, 17}, {5, 5, 5, 5}));
  WriteBytes(dir_ + "BAD.GIF", bytes);
  RgbPalette palette{};
  // 65280 is 0xFF00. The bad code is reported, yet the picture is drawn: the pixel before it
  // stands, and pixel 1 repeats its colour.
  EXPECT_EQ(LoadGifImage(dir_ + "BAD.GIF", 1, palette), 65280);
  EXPECT_EQ(ImageLines, 1);
  EXPECT_EQ(station_.PagePixel(0, 10), 3);
  EXPECT_EQ(station_.PagePixel(1, 10), 3);
}

TEST_F(ImageFiles, Gif89aIsRefusedBeforeAnythingIsDrawn) {
  ImageLines = 12;
  ASSERT_EQ(SaveGifImage(dir_ + "V", 0, ColourfulPalette()), 0);
  std::vector<std::uint8_t> bytes = ReadBytes(dir_ + "V.GIF");
  // Turns "GIF87a" into "GIF89a" and leaves the rest of the file valid, so the signature alone
  // causes the refusal.
  bytes[4] = '9';
  WriteBytes(dir_ + "V.GIF", bytes);
  const std::vector<int> menu = MenuRows();
  RgbPalette palette = ColourfulPalette();
  // Differs from the 12 lines in the file, so a load that took over the height before refusing
  // would be noticed.
  ImageLines = 77;
  EXPECT_EQ(LoadGifImage(dir_ + "V.GIF", 1, palette), kGifNotGif87a);
  EXPECT_EQ(palette, RgbPalette{});
  EXPECT_EQ(ImageLines, 77);
  EXPECT_EQ(MenuRows(), menu);
}

TEST_F(ImageFiles, TifOfLibtiffLoadsIntoThePage) {
  const Picture picture = testing::RandomPicture(100, 3);
  std::vector<std::uint8_t> pixels;
  for (const auto& row : picture)
    pixels.insert(pixels.end(), row.begin(), row.end());
  testing::LibtiffOptions options;
  // 100 rows make twelve strips of 8 and a last one of 4, so the load has to cross strip borders
  // and cope with a short strip.
  options.rows_per_strip = 8;
  ASSERT_TRUE(testing::WriteWithLibtiff(dir_ + "LIB.TIF", options, pixels));
  RgbPalette palette{};
  EXPECT_EQ(LoadTifImage(dir_ + "LIB.TIF", 0, palette), 0);
  EXPECT_EQ(ImageLines, 100);
  EXPECT_EQ(palette, GreyRampPalette);
  EXPECT_EQ(testing::FirstDifference(PageRows(10, 100), picture), "");
}

// On an EGA the palette registers keep the four greys of the screen image:
// a loaded palette is handed back but never applied.
TEST(ImageFilesOnEga, PaletteIsHandedBackButNotApplied) {
  // The ImageFiles fixture builds its station with the default configuration, so this test creates
  // its own and must open and close the screen image itself.
  test::HeadlessStation station(test::StationConfig{.card = vga::CardKind::kEga});
  ASSERT_EQ(OpenScreenImage(), 0);
  std::array<std::uint8_t, 16> registers{};
  // Read after OpenScreenImage, so that the registers of the open screen image are the ones
  // compared with.
  for (std::uint8_t i = 0; i < 16; ++i)
    registers[i] = station.card().attribute().Register(i);
  station.FillPage(Pattern);
  ImageLines = 20;
  for (const FormatOps& ops : kFormats) {
    ASSERT_EQ(ops.save(station.TempDir() + "EGA", 0, ColourfulPalette()), 0);
    RgbPalette palette{};
    // Flag 1 asks for the palette to be applied, and even then the registers must stay as they
    // were.
    ASSERT_EQ(ops.load(station.TempDir() + "EGA" + ops.extension, 1, palette), 0);
    EXPECT_EQ(palette, ops.format == Format::kTif ? GreyRampPalette : ColourfulPalette());
    for (std::uint8_t i = 0; i < 16; ++i) {
      EXPECT_EQ(station.card().attribute().Register(i), registers[i]) << ops.extension;
    }
  }
  CloseScreenImage();
}

TEST(ImageName, DayMonthHourMinute) {
  SetDosClock(12, 21, 14, 5);
  // Day comes first although SetDosClock takes the month first: month 12, day 21 gives 2112. The
  // next case shows that every part is padded to two digits, with midnight as 0000.
  EXPECT_EQ(MakeDefaultImageName(), "21121405");
  SetDosClock(1, 2, 0, 0);
  EXPECT_EQ(MakeDefaultImageName(), "02010000");
  // This test has no fixture to put the host clock back, so it does so itself.
  dos::SetHostClock({});
  dos::ResetStationOffset();
}

}  // namespace
}  // namespace orvex
