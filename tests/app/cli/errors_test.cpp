// What the command line says and leaves behind when something is wrong: one
// line naming the file and the reason, exit 1 for a failure and 2 for bad
// usage, and never an output file (nor a half-written temporary one).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "program_run.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

// Runs orvex on missing, unreadable, silent or too short input and on wrong arguments, then checks
// the exit code, the words on stderr and the files left behind. GoogleTest builds a new fixture
// for each test, so each one starts with its own temporary directory. Most decode tests first let
// Transmit write a sound WAV there, then hand the failing command to Expect. Expect compares the
// complete listing, so files a test made itself must be in its list too. Tests that check more
// than Expect does call RunOrvex themselves.
class ErrorTest : public ::testing::Test {
 protected:
  // Runs and checks the exit code, that stderr names `words` and that the
  // directory holds only `files` afterwards.
  void Expect(const std::vector<std::string>& args, int exit_code, const std::string& words,
              const std::vector<std::string>& files, const std::string& stdin_path = "") {
    // The failure message below reads args[0] and args[1], so a caller has to pass at least two
    // words.
    const ProgramResult result = RunOrvex(args, dir_.path(), stdin_path);
    EXPECT_EQ(result.exit_code, exit_code) << args[0] << " " << args[1] << ": " << result.err;
    EXPECT_NE(result.err.find(words), std::string::npos)
        << "expected '" << words << "' in: " << result.err;
    // The vectors are compared element by element, so a leftover file fails the test and so does
    // another order; the lists in these tests are alphabetical.
    EXPECT_EQ(FilesIn(dir_.path()), files) << result.err;
  }

  std::string Transmit(const std::string& picture, const std::vector<std::string>& options) {
    // The fixed seed keeps the transmission the same from run to run. The caller's options come
    // after these words. The WAV has one fixed name, so a second call in the same test would use
    // the same file.
    std::vector<std::string> args{"transmit", picture, "-o", dir_ / "fax.wav", "--seed", "3"};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramResult result = RunOrvex(args, dir_.path());
    // EXPECT rather than ASSERT: GoogleTest's fatal assertions return without a value and do not
    // compile in a function that returns a string.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return dir_ / "fax.wav";
  }

  test_env::TempDir dir_;
};

TEST_F(ErrorTest, DecodeOfAMissingInputNamesItAndTheCode) {
  // The empty list demands that not even an empty out.gif is left.
  Expect({"decode", dir_ / "missing.wav", "-o", dir_ / "out.gif"}, 1,
         "missing.wav\": file not found (2)", {});
}

TEST_F(ErrorTest, DecodeOfSomethingThatIsNotAudio) {
  WritePng(dir_ / "picture.png", ChartTop());
  Expect({"decode", dir_ / "picture.png", "-o", dir_ / "out.gif"}, 1, "not audio that libsndfile",
         {"picture.png"});
}

TEST_F(ErrorTest, DecodeIntoADirectoryThatDoesNotExistFailsBeforeDecoding) {
  // 240 is the fastest of the line rates 60, 120 and 240 that transmit accepts, which keeps the
  // recording short.
  const std::string wav = Transmit("chart", {"--lpm", "240"});
  Expect({"decode", wav, "-o", dir_ / "nowhere/out.gif"}, 1, "path not found (3)", {"fax.wav"});
}

// A side output that cannot be written is reported once the picture is
// saved: the picture is never the price of a screenshot.
TEST_F(ErrorTest, AScreenshotThatCannotBeWrittenCostsNotThePicture) {
  const std::string wav = Transmit("chart", {"--lpm", "240"});
  // The exit code is still 1 although kept.gif is in the list: the failed screenshot counts as a
  // failure of the command. The expected words stop after the colon, so the reason itself is left
  // open.
  Expect({"decode", wav, "-o", dir_ / "kept.gif", "--screenshot", dir_ / "nowhere/shot.png"}, 1,
         "nowhere/shot.png\": ", {"fax.wav", "kept.gif"});
  // The listing proves only that the file exists; reading it back shows that it holds a picture of
  // more than 100 rows.
  EXPECT_GT(ReadBack(dir_ / "kept.gif").pixels.height(), 100u);
}

// A name the file system refuses (a component over 255 characters) would
// fail only at the rename after the whole reception: it is refused first.
TEST_F(ErrorTest, ANameTooLongIsRefusedBeforeTheReception) {
  const std::string wav = Transmit("chart", {"--lpm", "240"});
  const std::string name = std::string(300, 'a') + ".gif";  // 304 characters
  // Called without Expect because the test also looks for words that must not appear on stderr.
  const ProgramResult result = RunOrvex({"decode", wav, "-o", dir_ / name}, dir_.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("the file name is longer than 255 characters"), std::string::npos)
      << result.err;
  // Nothing of the reception ran: no auto line, no progress.
  EXPECT_EQ(result.err.find("auto:"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("waiting"), std::string::npos) << result.err;
  EXPECT_EQ(FilesIn(dir_.path()), std::vector<std::string>{"fax.wav"});
}

TEST_F(ErrorTest, DecodeIntoADirectoryWithoutWriteAccess) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  const std::string wav = Transmit("chart", {"--lpm", "240"});
  // Mode 0500 lets the owner list and enter the directory but not create files in it. It stays
  // empty, so it can still be removed with its parent, and it appears in the listing as an entry
  // of its own.
  ASSERT_EQ(mkdir((dir_ / "locked").c_str(), 0500), 0);
  Expect({"decode", wav, "-o", dir_ / "locked/out.gif"}, 1, "access denied (5)",
         {"fax.wav", "locked"});
}

TEST_F(ErrorTest, SilenceHasNoSignal) {
  const std::string raw = dir_ / "silence.raw";
  std::FILE* file = std::fopen(raw.c_str(), "wb");
  // 44100 zero bytes are 22050 samples of two bytes, or 2 seconds at the 11025 samples a second
  // given below.
  const std::vector<char> zeros(22050 * 2, 0);
  std::fwrite(zeros.data(), 1, zeros.size(), file);
  std::fclose(file);
  // Input from "-" needs --rate; without it the command would end as bad usage with exit 2 and
  // never get as far as listening for a signal.
  Expect({"decode", "-", "--rate", "11025", "-o", dir_ / "out.gif"}, 1,
         "standard input\": no signal heard", {"silence.raw"}, raw);
}

TEST_F(ErrorTest, AnInputWithoutItsStartToneSaysWhatWasNotHeard) {
  IndexedPicture grey = ChartTop();
  // Only the pixels are replaced, by 40 rows of 640 in colour 8; the palette stays that of the
  // chart.
  grey.pixels = receiver::UniformPicture(640, 40, 8);
  WritePng(dir_ / "grey.png", grey);
  const std::string wav = Transmit(dir_ / "grey.png", {"--lpm", "240", "--start-tone", "off",
                                                       "--phasing", "none", "--stop-tone", "off"});
  // The line rate is given but --start-tone off is not, so the decoder still expects the tone that
  // this transmission leaves out.
  Expect({"decode", wav, "-o", dir_ / "out.gif", "--lpm", "240"}, 1,
         "no start tone heard; try --start-tone off", {"fax.wav", "grey.png"});
}

TEST_F(ErrorTest, AnInputThatEndsBeforeThePhasingSaysSo) {
  IndexedPicture grey = ChartTop();
  grey.pixels = receiver::UniformPicture(640, 20, 8);
  WritePng(dir_ / "grey.png", grey);
  // Unlike the test above, the start tone is sent here and only the phasing is left out, so
  // reception gets past the tone and fails one stage later.
  const std::string wav =
      Transmit(dir_ / "grey.png", {"--lpm", "240", "--phasing", "none", "--stop-tone", "off"});
  Expect({"decode", wav, "-o", dir_ / "out.gif", "--lpm", "240", "--phasing", "white"}, 1,
         "no phasing heard before the input ended; try --phasing none", {"fax.wav", "grey.png"});
}

TEST_F(ErrorTest, TooShortAPictureIsNotSaved) {
  IndexedPicture grey = ChartTop();
  // Eight rows, below the limit of 10 lines that the message names.
  grey.pixels = receiver::UniformPicture(640, 8, 8);
  WritePng(dir_ / "grey.png", grey);
  const std::string wav = Transmit(dir_ / "grey.png", {"--lpm", "240", "--start-tone", "off",
                                                       "--phasing", "none", "--stop-tone", "off"});
  // With the start tone off and the phasing set to none, the decoder waits for neither, so the run
  // gets as far as saving and fails on the size alone.
  Expect({"decode", wav, "-o", dir_ / "out.fig", "--lpm", "240", "--start-tone", "off", "--phasing",
          "none", "--compression", "1:1"},
         1, "picture too small to save (10 lines or fewer) (1026)", {"fax.wav", "grey.png"});
}

TEST_F(ErrorTest, BadUsageExitsTwoWithTheUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* words;
  };
  // The test creates none of the input files named here. Exit 2 instead of the 1 of a missing file
  // therefore shows that the arguments are judged before an input is opened. Values are matched
  // exactly: "Auto" is refused although "auto" is a preset.
  const Case cases[] = {
      {{"decode"}, "no INPUT given"},
      {{"decode", "x.wav", "--preset", "weather"}, "--preset: 'weather'"},
      {{"decode", "x.wav", "-o", "out.jpg"}, "extension must be"},
      {{"decode", "x.wav", "-o", "out.gif", "--lpm", "100"}, "--lpm: '100'"},
      {{"decode", "x.wav", "-o", "out.gif", "--display", "none"}, "--display"},
      {{"decode", "x.wav", "-o", "out.gif", "--bogus"}, "unknown option '--bogus'"},
      {{"decode", "-", "-o", "out.gif"}, "--rate"},
      {{"decode", "x.wav", "-o", "out.gif", "--rate", "12"}, "--rate"},
      {{"decode", "x.wav", "-o", "out.gif", "--interface", "pll"}, "--interface: 'pll'"},
      {{"decode", "x.wav", "-o", "out.gif", "--shift", "640"}, "--shift: '640'"},
      {{"decode", "x.wav", "-o", "out.gif", "--shift", "1.5"}, "--shift: '1.5'"},
      {{"convert", "a.gif"}, "needs IN and OUT"},
      {{"convert", "a.gif", "b.bmp"}, "extension must be"},
      {{"transmit", "chart"}, "no output given"},
      {{"transmit", "chart", "-o", "x.wav", "--phasing", "grey"}, "--phasing: 'grey'"},
      {{"transmit", "chart", "-o", "x.wav", "--white", "6000"}, "below"},
      {{"transmit", "chart", "-o", "x.wav", "--seed", "1.5"}, "--seed"},
      // The receiver's line rates only, as decode takes them.
      {{"transmit", "chart", "-o", "x.wav", "--lpm", "77"}, "--lpm: '77' is not one of 60|120|240"},
      {{"transmit", "chart", "-o", "x.wav", "--am", "--lpm", "240"}, "--lpm does not go with --am"},
      {{"transmit", "chart", "-o", "x.wav", "--am", "--rate", "4000"}, "5334 samples a second"},
      // The receiver commands take the presets of decode.
      {{"capture", "--preset", "fast"}, "--preset: 'fast' is not one of auto|station|fax120"},
      {{"free-show", "--preset", "Auto"}, "--preset: 'Auto'"},
      // The transmitter's options are its own.
      {{"capture", "--com1", "transmitter,lpm=100"}, "lpm=100: 60, 120 or 240"},
      {{"capture", "--com1", "fax.wav,ppm=30"}, "are for the transmitter"},
  };
  for (const Case& c : cases) {
    // Expect cannot be used here: the first case has only one word, and Expect reads args[1].
    const ProgramResult result = RunOrvex(c.args, dir_.path());
    EXPECT_EQ(result.exit_code, 2) << c.args[0] << ": " << result.err;
    EXPECT_NE(result.err.find(c.words), std::string::npos) << result.err;
    // The usage must be that of the command given: a wrong capture line has to show "Usage: orvex
    // capture".
    EXPECT_NE(result.err.find("Usage: orvex " + c.args[0]), std::string::npos) << result.err;
  }
  // One check after the loop covers all cases, as none of them may write into the directory.
  EXPECT_TRUE(FilesIn(dir_.path()).empty());
}

TEST_F(ErrorTest, ConvertReportsTheReadersCodesInWords) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* words;
  };
  // Only the version in the signature has to be wrong: the reader accepts GIF87a and must refuse
  // this before it looks at the zeros.
  const std::string gif89 = std::string("GIF89a") + std::string(800, '\0');
  const std::string gif_bad_code_size = [] {
    std::string bytes = "GIF87a";
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    // The width is stored low byte first: 80 02 is 0x0280, or 640.
    bytes += std::string("\x80\x02\x0A\x00\x80\x00\x00", 7);       // 640 x 10, table
    bytes += std::string(6, '\0');                                 // two colours
    bytes += std::string("\x2C\0\0\0\0\x80\x02\x0A\0\0\x0A", 11);  // code size 10
    // Zero bytes follow the code size, so the file does not end right at the value that is to be
    // refused.
    return bytes + std::string(40, '\0');
  }();
  // Without the length 4 the literal would end at its zero byte and leave only "MM".
  const std::string tiff_big_endian = std::string("MM\0*", 4) + std::string(300, '\0');
  const std::string not_tiff = std::string("XX", 2) + std::string(300, '\0');
  // The extension picks the reader, in either case of letters: d.TIF holds no TIFF mark and is
  // still reported by the TIFF reader. The number in parentheses is the error code, so the 100 of
  // e.fig is not its length of 100 bytes.
  const Case cases[] = {
      {"a.gif", gif89, "not a GIF87a file (250)"},
      {"b.gif", gif_bad_code_size, "GIF code size outside 2 to 9 (251)"},
      {"c.tif", tiff_big_endian, "unsupported TIFF"},
      {"d.TIF", not_tiff, "not a TIFF file (253)"},
      {"e.fig", std::string(100, 'x'), "read past the end of the file (100)"},
  };
  for (const Case& c : cases) {
    std::FILE* file = std::fopen((dir_ / c.name).c_str(), "wb");
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
    // Closing flushes the buffered bytes; the program must find the whole file when it starts.
    std::fclose(file);
    const ProgramResult result =
        RunOrvex({"convert", dir_ / c.name, dir_ / "out.png"}, dir_.path());
    EXPECT_EQ(result.exit_code, 1) << c.name;
    EXPECT_NE(result.err.find(c.words), std::string::npos) << c.name << ": " << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.png")) << c.name;
  }
  // The table checks only the first words for c.tif, so a second run looks for its code.
  const ProgramResult unsupported =
      RunOrvex({"convert", dir_ / "c.tif", dir_ / "out.png"}, dir_.path());
  EXPECT_NE(unsupported.err.find("(254)"), std::string::npos) << unsupported.err;
  const ProgramResult missing =
      RunOrvex({"convert", dir_ / "none.gif", dir_ / "out.gif"}, dir_.path());
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("none.gif\": file not found (2)"), std::string::npos) << missing.err;
  // The five inputs remain, and neither out.png nor out.gif has been added.
  EXPECT_EQ(FilesIn(dir_.path()),
            (std::vector<std::string>{"a.gif", "b.gif", "c.tif", "d.TIF", "e.fig"}));
}

TEST_F(ErrorTest, TransmitOfAnUnreadablePicture) {
  Expect({"transmit", dir_ / "missing.gif", "-o", dir_ / "fax.wav"}, 1,
         "missing.gif\": file not found (2)", {});
  // picture.bmp does not exist either, yet the expected words are not "file not found": the name
  // is refused before the file is looked for.
  Expect({"transmit", dir_ / "picture.bmp", "-o", dir_ / "fax.wav"}, 1, "nor 'chart'", {});
}

}  // namespace
}  // namespace orvex::test
