// orvex print: a picture printed as the viewer's "H" does, into a stream
// file or standard output, the paper drawn, and a stream drawn again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "program_run.h"
#include "screen/display_driver.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

// Prints small pictures with orvex print and checks the printer stream mostly by its length, which
// follows from the number of rows. A stream is kSetUp bytes followed by bands of kBand bytes, each
// band covering 24 printed rows in three passes of 8 dots. Field makes one-colour pictures whose
// dot count can be worked out by hand, and FirstPassDots counts the dots in the stream. The other
// tests cover the paper image, the choice of printer by ini file or option, and the failures.
constexpr std::size_t kSetUp = 6;
// 5 bytes of command, 640 of columns and 2 of line end make 647. The column count is sent low byte
// first: 128 + 2 * 256 = 640.
constexpr std::size_t kPass = 647;  // ESC * 4 128 2, 640 columns, CR LF
// 3 * 647 = 1941 bytes.
constexpr std::size_t kBand = 3 * kPass;

// A picture of one colour with a palette.
IndexedPicture Field(std::uint8_t colour, std::size_t rows, const RgbPalette& palette) {
  IndexedPicture picture;
  picture.pixels = receiver::UniformPicture(640, rows, colour);
  picture.palette = palette;
  return picture;
}

// Dots of the first band's first pass.
std::size_t FirstPassDots(const std::string& stream) {
  std::size_t dots = 0;
  // The columns start after the set-up and the 5 command bytes, at offset 11. Each byte is one
  // column of 8 dots. The cast is needed because std::popcount takes unsigned types only, and at()
  // throws if the stream is too short.
  for (std::size_t c = 0; c < 640; ++c)
    dots += static_cast<std::size_t>(
        std::popcount(static_cast<unsigned char>(stream.at(kSetUp + 5 + c))));
  return dots;
}

TEST(Print, TheReadmeExampleWritesTheStreamAndThePaper) {
  test_env::TempDir dir;
  std::filesystem::create_directories(dir / "demo");
  WritePng(dir / "chart.png", ChartTop());
  ASSERT_EQ(RunOrvex({"convert", dir / "chart.png", dir / "demo/chart.gif"}, dir.path()).exit_code,
            0);
  std::ifstream readme(std::string(ORVEX_SOURCE_DIR) + "/README.md");
  std::string line;
  std::vector<std::string> words;
  // The words of each matching line go into the same command, so README.md must show exactly one
  // such example.
  while (std::getline(readme, line)) {
    if (!line.starts_with("build/src/orvex print ")) continue;
    // Only the program's path is cut off, so "print" stays as the first word. The split is at
    // white space and knows no shell quoting.
    std::istringstream split(line.substr(std::string("build/src/orvex ").size()));
    for (std::string word; split >> word;)
      words.push_back(word.starts_with("demo/") ? dir / word : word);
  }
  ASSERT_FALSE(words.empty()) << "README.md shows no orvex print example";
  const ProgramResult run = RunOrvex(words, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // 240 rows: 10 bands from row 10.
  EXPECT_EQ(ReadWholeFile(dir / "demo/chart.prn").size(), kSetUp + 10 * kBand);
  // 640 dots on 8.0 inches are 80 to the inch across; 240 on 3.3 inches are 72 to the inch down.
  EXPECT_EQ(run.out, dir / "demo/paper.png" + ": 640 x 240 dots, 8.0 x 3.3 inches\n");
  png_image image{};
  // libpng's simplified reader refuses the structure unless the version is set first.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "demo/paper.png").c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 240u);
  // Only the header was read, so the reader's memory has to be released here; finishing the read
  // would have done it.
  png_image_free(&image);
  // The stream drawn again gives the same paper.
  const ProgramResult again = RunOrvex(
      {"print", "--render", dir / "demo/chart.prn", "--png", dir / "again.png"}, dir.path());
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(ReadWholeFile(dir / "again.png"), ReadWholeFile(dir / "demo/paper.png"));
}

TEST(Print, ThePaletteChoosesThresholdOrDitherAndTheFormatTheInversion) {
  test_env::TempDir dir;
  // A pass has 5120 dots. The black and white palette fills them all in either format, while the
  // grey ramp gives 2560 in normal and 1280 in inverted, so only the dithered cases show the
  // format.
  const struct {
    const RgbPalette* palette;
    const char* format;  // nullptr: the settings' (normal)
    std::size_t dots;    // of the 640 x 8 of a pass
  } cases[] = {
      {&FixedBlackWhitePalette, nullptr, 640 * 8},  // threshold, inverted: 15 - 5 > 7
      {&FixedBlackWhitePalette, "inverted", 640 * 8},
      {&GreyRampPalette, nullptr, 640 * 8 / 2},     // dither of 15 - 5 = 10: half
      {&GreyRampPalette, "inverted", 640 * 8 / 4},  // dither of 5: a quarter
      {&GreyRampPalette, "normal", 640 * 8 / 2},
  };
  for (const auto& c : cases) {
    WritePng(dir / "field.png", Field(5, 48, *c.palette));
    std::vector<std::string> words{"print", dir / "field.png", "-o", dir / "field.prn"};
    if (c.format) words.insert(words.end(), {"--format", c.format});
    const ProgramResult run = RunOrvex(words, dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string stream = ReadWholeFile(dir / "field.prn");
    // 48 rows are two bands of 24.
    ASSERT_EQ(stream.size(), kSetUp + 2 * kBand);
    EXPECT_EQ(FirstPassDots(stream), c.dots) << (c.format ? c.format : "settings");
  }
}

TEST(Print, A24PinPrinterPrintsThreeQuartersOfTheRows) {
  test_env::TempDir dir;
  WritePng(dir / "field.png", Field(0, 480, GreyRampPalette));
  // 480 rows are 20 bands of 24 on the 9-pin printer; three quarters of them, 360, are 15 bands on
  // the 24-pin one.
  for (const auto& [printer, bands] :
       {std::pair{"9", std::size_t{20}}, std::pair{"24", std::size_t{15}}}) {
    const ProgramResult run = RunOrvex(
        {"print", dir / "field.png", "-o", dir / "field.prn", "--printer", printer}, dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(dir / "field.prn").size(), kSetUp + bands * kBand) << printer;
  }
}

TEST(Print, ToStandardOutput) {
  test_env::TempDir dir;
  WritePng(dir / "field.png", Field(0, 24, GreyRampPalette));
  const ProgramResult run = RunOrvex({"print", dir / "field.png", "-o", "-"}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.size(), kSetUp + kBand);
  // The set-up is ESC U 1 and ESC 3 24. The "3" is written as \x33 because a plain 3 after \x1b
  // would be read as another digit of that escape.
  EXPECT_EQ(run.out.substr(0, 6), std::string("\x1bU\x01\x1b\x33\x18"));
}

TEST(Print, FailuresAndBadUsage) {
  test_env::TempDir dir;
  WritePng(dir / "field.png", Field(0, 24, GreyRampPalette));
  // Exit 1 is for commands that are well formed but cannot be carried out, exit 2 for wrong
  // options. A picture with an unsupported extension counts as the first kind, even though
  // field.bmp does not exist.
  const struct {
    std::vector<std::string> words;
    int exit_code;
    const char* says;
  } cases[] = {
      // No -o and no printer wired to LPT1: a printer that is off line.
      {{"print", dir / "field.png"},
       1,
       "LPT1 (none): printer error: no printer is connected to LPT1"},
      {{"print", dir / "field.png", "-o", dir / "no/such/dir/x.prn"}, 1, "path not found (3)"},
      {{"print", dir / "none.gif", "-o", dir / "x.prn"}, 1, "file not found (2)"},
      {{"print", dir / "field.bmp", "-o", dir / "x.prn"}, 1, "file extension not FIG"},
      {{"print", "--render", dir / "none.prn", "--png", dir / "x.png"}, 1, "none.prn"},
      {{"print"}, 2, "needs one FILE"},
      {{"print", dir / "field.png", "--printer", "12"}, 2, "--printer must be 9 or 24"},
      {{"print", dir / "field.png", "--format", "bold"}, 2, "--format must be"},
      {{"print", "--render", dir / "x.prn"}, 2, "--render needs --png"},
      {{"print", dir / "field.png", "-o", "x.prn", "--lpt1", "none"}, 2, "-o and --lpt1 both"},
      {{"print", dir / "field.png", "--lpt1", "lp:-d"}, 2, "--lpt1: lp: \"-d\" is not"},
      {{"print", dir / "field.png", "--lpt1", "/dev/lp0"}, 2, "is not a printer"},
      {{"print", dir / "field.png", "--render", dir / "x.prn", "--png", "p.png"}, 2, "--render"},
  };
  for (const auto& c : cases) {
    const ProgramResult run = RunOrvex(c.words, dir.path());
    EXPECT_EQ(run.exit_code, c.exit_code) << c.says << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // Nothing half-written is left behind.
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"field.png"}));
}

TEST(Print, LptOneLeadsWhereTheIniFileOrTheOptionSays) {
  test_env::TempDir dir;
  WritePng(dir / "field.png", Field(0, 24, GreyRampPalette));
  // The temporary stream is closed at the end of the statement, so the ini file is complete before
  // the program reads it.
  std::ofstream(dir / "orvex.ini")
      << "com1 = transmitter\n[lpt1]\nprinter = file:" << (dir / "lpt1.prn") << "\n";
  // Twice into the ini file's printer: a file printer appends.
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(RunOrvex({"print", dir / "field.png"}, dir.path()).exit_code, 0);
  // Each run writes its own set-up, so the file holds two whole streams: 2 * 1947 = 3894 bytes.
  EXPECT_EQ(ReadWholeFile(dir / "lpt1.prn").size(), 2 * (kSetUp + kBand));
  // The option wins.
  const ProgramResult option =
      RunOrvex({"print", dir / "field.png", "--lpt1", "file:" + (dir / "other.prn")}, dir.path());
  ASSERT_EQ(option.exit_code, 0) << option.err;
  EXPECT_EQ(ReadWholeFile(dir / "other.prn").size(), kSetUp + kBand);
  // The unchanged length shows that the option replaces the ini file's printer and does not print
  // to both.
  EXPECT_EQ(ReadWholeFile(dir / "lpt1.prn").size(), 2 * (kSetUp + kBand));
  // A device that is not there is a printer that is off.
  const ProgramResult off =
      RunOrvex({"print", dir / "field.png", "--lpt1", "device:" + (dir / "lp0")}, dir.path());
  EXPECT_EQ(off.exit_code, 1);
  EXPECT_NE(off.err.find("printer error: " + (dir / "lp0")), std::string::npos) << off.err;
  // A printer that takes nothing (a pipe nobody reads, already full) fails
  // once the section's time-out has passed: here at once.
  const std::string fifo = dir / "busy";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reading end has to be opened first: a non-blocking open for writing fails on a pipe that
  // has no reader.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  // Writes single bytes until the pipe is full; being non-blocking, the next write then fails
  // instead of waiting.
  while (write(filler, "x", 1) > 0) {
  }
  // Opening the file again truncates it, so the earlier printer is gone. The time-out of 0 makes
  // the program give up at once.
  std::ofstream(dir / "orvex.ini") << "[lpt1]\nprinter = file:" << fifo << "\ntimeout = 0\n";
  const ProgramResult busy = RunOrvex({"print", dir / "field.png"}, dir.path());
  EXPECT_EQ(busy.exit_code, 1);
  EXPECT_NE(busy.err.find("did not take the data"), std::string::npos) << busy.err;
  // Both ends stay open until the program has finished, which keeps the pipe full and with a
  // reader.
  close(filler);
  close(reader);
  // A bad line of the section is named.
  std::ofstream(dir / "orvex.ini") << "[lpt1]\ntimeout = 5\nprinter = lp:two words\n";
  const ProgramResult bad = RunOrvex({"print", dir / "field.png"}, dir.path());
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("[lpt1] line 3: lp: \"two words\""), std::string::npos) << bad.err;
}

TEST(Print, AStreamOfOtherBytesIsDrawnAndTheRestCounted) {
  test_env::TempDir dir;
  // The length 18 keeps the zero byte and what follows it. The graphics command announces 2
  // columns, and the two ff bytes are those columns.
  std::ofstream(dir / "other.prn", std::ios::binary)
      << std::string("Hello\r\n\x1b*\x04\x02\x00\xff\xff\r\n\x1b@", 18);
  const ProgramResult run =
      RunOrvex({"print", "--render", dir / "other.prn", "--png", dir / "other.png"}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The 7 bytes are the 5 of "Hello" and the 2 of ESC @; the line ends and the graphics are
  // understood. Unknown bytes do not make the command fail.
  EXPECT_NE(run.err.find("7 bytes not understood"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orvex::test
