// orvex decode end to end: the test transmitter's audio through the command
// line into picture files, measured against what was sent.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <png.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <regex>
#include <set>
#include <vector>

#include "capture/capture_run.h"
#include "decode/picture_match.h"
#include "files/gif_writer.h"
#include "program_run.h"
#include "settings/settings_record.h"
#include "support/picture_fixtures.h"
#include "support/recordings.h"
#include "support/scoped_env.h"

namespace orvex::test {
namespace {

constexpr double kVgaAspect = 0.75;
// The receiver's black and white for the transmitter's 1500 and 2300 Hz:
// the receiver reads every frequency about 0.27% low (1190000 / ticks
// against the timer's 1193182 Hz) and shows level 15 only at its white or
// above, so its white lies a little below the one sent. The clock keeps the
// lines straight: the timer, reloaded with 65535, counts one tick more in
// every period across a reload, and the default 1193180 Hz lets the picture
// slant by a pixel every hundred lines or so.
const std::vector<std::string> kCalibrated{"--black", "1490",    "--white",
                                           "2285",    "--clock", "1193200"};

struct Reception {
  const char* name;
  std::vector<std::string> transmit;
  std::vector<std::string> decode;
  double compression;
  bool right_to_left;
  bool down_to_up;
  double aspect = kVgaAspect;
};

void PrintTo(const Reception& r, std::ostream* out) {
  *out << r.name;
}

CaptureGeometry Geometry(const Reception& r) {
  return {RowIncrementFor(r.aspect, r.compression), r.right_to_left, r.down_to_up};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DecodeTest : public ::testing::Test {
 protected:
  void SetUp() override { WritePng(dir_ / "chart.png", ChartTop()); }

  // transmit, then decode into `output`; the decode's result.
  ProgramResult TransmitAndDecode(const Reception& r, const std::string& output) {
    const ProgramResult sent = RunOrvex(
        Concat({"transmit", dir_ / "chart.png", "-o", dir_ / "fax.wav", "--seed", "1"}, r.transmit),
        dir_.path());
    EXPECT_EQ(sent.exit_code, 0) << sent.err;
    return RunOrvex(
        Concat(Concat({"decode", dir_ / "fax.wav", "-o", output}, r.decode), kCalibrated),
        dir_.path());
  }

  void ExpectClean(const Reception& r, const std::string& output,
                   const IndexedPicture& sent = ChartTop()) {
    const IndexedPicture received = ReadBack(output);
    const PictureMatch match =
        MatchPicture(received.pixels, sent.pixels, Geometry(r), &receiver::kTestChartLayout);
    ASSERT_TRUE(match.aligned) << r.name;
    EXPECT_GE(match.flat_within_one_level, 0.99) << r.name;
    EXPECT_GE(match.within_one_level, 0.95) << r.name;
    EXPECT_TRUE(match.WedgesAtTheirLevels()) << r.name;
  }

  test_env::TempDir dir_;
};

// Clean receptions of the chart's top (its title, the line-start marker and
// both grey wedges): at least 95% of the pixels within one level of what
// was sent, all of them away from transitions, every wedge step at its own
// level.
const Reception kLineRates[] = {
    {"60 lpm",
     {"--lpm", "60", "--stop-tone", "200"},
     {"--lpm", "60", "--stop-tone", "200", "--phasing", "white", "--compression", "1:1", "--x",
      "left-right", "--y", "up-down"},
     1,
     false,
     false},
    {"120 lpm",
     {"--lpm", "120"},
     {"--lpm", "120", "--stop-tone", "450", "--phasing", "white", "--compression", "1:1", "--x",
      "left-right", "--y", "up-down"},
     1,
     false,
     false},
    {"240 lpm",
     {"--lpm", "240"},
     {"--lpm", "240", "--stop-tone", "450", "--phasing", "white", "--compression", "1:1", "--x",
      "left-right", "--y", "up-down"},
     1,
     false,
     false},
};

// An EGA's page rows are shorter for their width: fewer rows per line.
constexpr double kEgaAspect = 0.546;

const Reception kCards[] = {
    {"EGA",
     {"--lpm", "240"},
     {"--display", "ega", "--lpm", "240", "--phasing", "white", "--compression", "1:1", "--x",
      "left-right", "--y", "up-down"},
     1,
     false,
     false,
     kEgaAspect},
};

const Reception kPresets[] = {
    {"fax120",
     {"--lpm", "120", "--stop-tone", "200"},
     {"--preset", "fax120"},
     4.0 / 3,
     false,
     false},
    {"fax240",
     {"--lpm", "240", "--stop-tone", "200"},
     {"--preset", "fax240"},
     4.0 / 3,
     false,
     false},
    {"chart", {"--lpm", "120"}, {"--preset", "chart"}, 12.0 / 5, false, false},
    // The satellite presets' receiver choices on an HF signal: the squarer
    // instead of their AM interface.
    {"meteosat",
     {"--lpm", "240", "--phasing", "black"},
     {"--preset", "meteosat", "--interface", "squarer"},
     1,
     true,
     true},
    {"polar",
     {"--lpm", "120", "--start-tone", "off", "--phasing", "none", "--stop-tone", "off"},
     {"--preset", "polar", "--interface", "squarer"},
     12.0 / 5,
     false,
     false},
};

class CleanReception : public DecodeTest, public ::testing::WithParamInterface<Reception> {};

TEST_P(CleanReception, GivesTheChartBack) {
  const Reception& r = GetParam();
  const std::string output = dir_ / "fax.gif";
  const ProgramResult result = TransmitAndDecode(r, output);
  ASSERT_EQ(result.exit_code, 0) << r.name << ": " << result.err;
  ExpectClean(r, output);
}

std::string ReceptionName(const ::testing::TestParamInfo<Reception>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(LineRates, CleanReception, ::testing::ValuesIn(kLineRates), ReceptionName);
INSTANTIATE_TEST_SUITE_P(Presets, CleanReception, ::testing::ValuesIn(kPresets), ReceptionName);
INSTANTIATE_TEST_SUITE_P(Cards, CleanReception, ::testing::ValuesIn(kCards), ReceptionName);

// The whole chart, its stripe groups too, at the common HF rate, through
// the squarer (the HF interfaces are measured against each other in
// interface_quality_test.cpp).
TEST_F(DecodeTest, TheWholeChartAt120LinesAMinute) {
  Reception r = kLineRates[1];
  r.decode.insert(r.decode.end(), {"--interface", "squarer"});
  IndexedPicture chart = ChartTop();
  chart.pixels = receiver::TestChart();
  WritePng(dir_ / "chart.png", chart);
  const ProgramResult result = TransmitAndDecode(r, dir_ / "whole.gif");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ExpectClean(r, dir_ / "whole.gif", chart);
}

// The samples of a 16-bit WAV file as raw PCM, the form an SDR tool pipes.
void WavToRaw(const std::string& wav, const std::string& raw) {
  SF_INFO info{};
  SNDFILE* in = sf_open(wav.c_str(), SFM_READ, &info);
  ASSERT_NE(in, nullptr);
  std::vector<short> samples(static_cast<std::size_t>(info.frames));
  ASSERT_EQ(sf_read_short(in, samples.data(), info.frames), info.frames);
  sf_close(in);
  std::FILE* out = std::fopen(raw.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(std::fwrite(samples.data(), sizeof(short), samples.size(), out), samples.size());
  std::fclose(out);
}

TEST_F(DecodeTest, StandardInputWithItsRateGivesTheSamePictureAsTheFile) {
  const Reception& r = kLineRates[2];
  ASSERT_EQ(TransmitAndDecode(r, dir_ / "from-file.fig").exit_code, 0);
  WavToRaw(dir_ / "fax.wav", dir_ / "fax.raw");
  const ProgramResult piped = RunOrvex(
      Concat(Concat({"decode", "-", "--rate", "11025", "-o", dir_ / "from-pipe.fig"}, r.decode),
             kCalibrated),
      dir_.path(), dir_ / "fax.raw");
  ASSERT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "from-pipe.fig"), ReadWholeFile(dir_ / "from-file.fig"));
}

TEST_F(DecodeTest, ProgressNamesTheStagesAndQuietSaysNothing) {
  const Reception& r = kLineRates[2];
  const ProgramResult result = TransmitAndDecode(r, dir_ / "fax.tif");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("waiting for the start tone"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("waiting for phasing"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("receiving, line "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("stop tone heard"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("of 1:"), std::string::npos) << "input length shown: " << result.err;

  const ProgramResult quiet = RunOrvex(
      Concat(Concat({"decode", dir_ / "fax.wav", "-o", dir_ / "quiet.gif", "-q"}, r.decode),
             kCalibrated),
      dir_.path());
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST_F(DecodeTest, OutputNameCaseAndFormatFollowTheExtension) {
  const Reception& r = kLineRates[2];
  ASSERT_EQ(TransmitAndDecode(r, dir_ / "Upper.GIF").exit_code, 0);
  EXPECT_EQ(ReadWholeFile(dir_ / "Upper.GIF").substr(0, 6), "GIF87a");
  EXPECT_EQ(FilesIn(dir_.path()), (std::vector<std::string>{"Upper.GIF", "chart.png", "fax.wav"}));
}

// The date-and-time name of a moment, as the station makes it: DDMMHHMM.
std::string DatedName(std::time_t at) {
  std::tm local{};
  localtime_r(&at, &local);
  char name[64];
  std::snprintf(name, sizeof name, "%02d%02d%02d%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_hour, local.tm_min);
  return name;
}

TEST_F(DecodeTest, WithoutOutputTheDatedNameTakenIsNotReplacedAndTheNameWrittenIsPrinted) {
  ASSERT_EQ(RunOrvex({"transmit", dir_ / "chart.png", "-o", dir_ / "fax.wav", "--lpm", "240"},
                     dir_.path())
                .exit_code,
            0);
  const test_env::ScopedCurrentDir in_dir(dir_.path());
  // Pictures of this minute and the next that no decode made (the decode
  // may run into the next minute).
  const std::time_t now = std::time(nullptr);
  const std::vector<std::string> taken{DatedName(now) + ".FIG", DatedName(now + 60) + ".FIG"};
  for (const std::string& name : taken)
    std::ofstream(dir_ / name) << "older picture";
  std::vector<std::string> written;
  for (int run = 0; run < 2; ++run) {
    const ProgramResult decoded =
        RunOrvex({"decode", dir_ / "fax.wav", "--quiet", "--preset", "fax240"}, dir_.path());
    ASSERT_EQ(decoded.exit_code, 0) << decoded.err;
    ASSERT_FALSE(decoded.out.empty());
    EXPECT_EQ(decoded.out.back(), '\n');
    const std::string name = decoded.out.substr(0, decoded.out.size() - 1);
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9]{8}_[0-9]+\\.FIG"))) << name;
    EXPECT_EQ(ReadWholeFile(dir_ / name).substr(0, 3), "FIG") << name;
    written.push_back(name);
  }
  EXPECT_NE(written[0], written[1]);
  for (const std::string& name : taken)
    EXPECT_EQ(ReadWholeFile(dir_ / name), "older picture") << name;
}

// --screenshot writes what the monitor shows at the end: the picture with
// the capture menu on the bottom lines of the VGA screen.
TEST_F(DecodeTest, ShiftTakesEachLineFromItsPixelOn) {
  // As the pan menu's offset: row y of the picture is page row y from
  // column N on, continued by the first N pixels of the next row.
  const Reception& r = kLineRates[2];
  ASSERT_EQ(TransmitAndDecode(r, dir_ / "plain.gif").exit_code, 0);
  const ProgramResult shifted = RunOrvex(
      Concat(Concat({"decode", dir_ / "fax.wav", "-o", dir_ / "shifted.gif", "--shift", "100"},
                    r.decode),
             kCalibrated),
      dir_.path());
  ASSERT_EQ(shifted.exit_code, 0) << shifted.err;
  const IndexedPicture plain = ReadBack(dir_ / "plain.gif");
  const IndexedPicture moved = ReadBack(dir_ / "shifted.gif");
  ASSERT_EQ(plain.pixels.height(), moved.pixels.height());
  for (std::size_t y = 0; y + 1 < plain.pixels.height(); ++y) {
    for (std::size_t x = 0; x < 640; ++x) {
      const std::uint8_t expected =
          x < 540 ? plain.pixels.rows[y][x + 100] : plain.pixels.rows[y + 1][x - 540];
      ASSERT_EQ(moved.pixels.rows[y][x], expected) << x << ", " << y;
    }
  }
}

TEST_F(DecodeTest, ScreenshotShowsTheMonitorWithTheCaptureMenu) {
  Reception r = kLineRates[2];
  r.decode.push_back("--screenshot");
  r.decode.push_back(dir_ / "screen.png");
  ASSERT_EQ(TransmitAndDecode(r, dir_ / "chart.gif").exit_code, 0);
  const IndexedPicture screen = ReadBack(dir_ / "screen.png");
  ASSERT_EQ(screen.pixels.width, 640u);
  ASSERT_EQ(screen.pixels.height(), 480u);
  // The split puts page rows 0..9 (the key menu, a white rule on its first
  // row) on screen lines 470..479.
  const std::vector<std::uint8_t>& rule = screen.pixels.rows[470];
  EXPECT_GT(std::count_if(rule.begin(), rule.end(), [](std::uint8_t v) { return v > 8; }), 600);
}

// The colours of a PNG as the eye sees them (RGB, 8 bits each).
std::vector<std::uint8_t> RgbPixels(const std::string& path, png_uint_32& width) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = image.width;
  return pixels;
}

// A picture received on an EGA keeps the greys the EGA shows: in the saved
// GIF's and PNG's palettes colours 0-3, 4-7, 8-11 and 12-15 are black, a
// third, two thirds and white, the very colours of the monitor's screen.
TEST_F(DecodeTest, AnEgaPictureSavesTheGreysTheEgaShows) {
  Reception r = kCards[0];
  r.decode.push_back("--screenshot");
  r.decode.push_back(dir_ / "screen.png");
  ASSERT_EQ(TransmitAndDecode(r, dir_ / "ega.gif").exit_code, 0);
  ASSERT_EQ(RunOrvex(Concat(Concat({"decode", dir_ / "fax.wav", "-o", dir_ / "ega.png"}, r.decode),
                            kCalibrated),
                     dir_.path())
                .exit_code,
            0);
  const std::uint8_t kMonitorGreys[4] = {0x00, 0x55, 0xAA, 0xFF};
  for (const char* name : {"ega.gif", "ega.png"}) {
    const IndexedPicture saved = ReadBack(dir_ / name);
    for (std::size_t i = 0; i < 16; ++i) {
      const std::uint8_t grey = kMonitorGreys[i / 4];
      EXPECT_EQ(GifColourValue(saved.palette[i].red), grey) << name << " colour " << i;
      EXPECT_EQ(saved.palette[i].red, saved.palette[i].green);
      EXPECT_EQ(saved.palette[i].red, saved.palette[i].blue);
    }
  }
  png_uint_32 width = 0;
  const std::vector<std::uint8_t> screen = RgbPixels(dir_ / "screen.png", width);
  ASSERT_FALSE(screen.empty());
  std::set<std::uint8_t> shown;
  for (std::uint8_t v : screen)
    shown.insert(v);
  EXPECT_EQ(shown, (std::set<std::uint8_t>{0x00, 0x55, 0xAA, 0xFF}));
}

// The receiver settings come from the station's ORVEX.CNF; the decode
// reads it and leaves it as it was.
TEST_F(DecodeTest, SettingsComeFromTheStationDirectoryAndAreNeverWritten) {
  SettingsRecord settings = DefaultSettings();
  settings.LinesPerMinuteIndex = 2;  // 240
  settings.CompressionIndex = 0;
  settings.XAxesIndex = 0;
  settings.YAxesIndex = 0;
  settings.PhasingIndex = 2;  // white
  settings.BlackFrequency = 1490;
  settings.WhiteFrequency = 2285;
  const std::string cnf = dir_ / "ORVEX.CNF";
  std::FILE* file = std::fopen(cnf.c_str(), "wb");
  ASSERT_EQ(std::fwrite(&settings, sizeof settings, 1, file), 1u);
  std::fclose(file);
  const std::string before = ReadWholeFile(cnf);

  ASSERT_EQ(RunOrvex({"transmit", dir_ / "chart.png", "-o", dir_ / "fax.wav", "--lpm", "240"},
                     dir_.path())
                .exit_code,
            0);
  const ProgramResult result = RunOrvex(
      {"decode", dir_ / "fax.wav", "-o", dir_ / "fax.gif", "--compression", "1:1"}, dir_.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ExpectClean(kLineRates[2], dir_ / "fax.gif");
  EXPECT_EQ(ReadWholeFile(cnf), before);
}

// Ctrl+C ends the reception like Enter: the picture received so far is
// saved, also when the input is a pipe that the signal interrupts.
TEST_F(DecodeTest, AStopSignalKeepsThePictureReceivedSoFar) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const ProgramResult sent =
      RunOrvex({"transmit", dir_ / "chart.png", "-o", "-", "--lpm", "240"}, dir_.path());
  ASSERT_EQ(sent.exit_code, 0);
  const std::string err_path = dir_ / "decode.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words{ORVEX_PROGRAM, "decode",         "-", "--rate", "11025",
                                 "-o",          dir_ / "part.gif"};
  words.insert(words.end(), kLineRates[2].decode.begin(), kLineRates[2].decode.end());
  words.insert(words.end(), kCalibrated.begin(), kCalibrated.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string home = "ORVEX_HOME=" + dir_.path();
  char* envp[] = {const_cast<char*>(home.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, ORVEX_PROGRAM, &actions, nullptr, argv.data(), envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[0]);

  // Half of the transmission, then the pipe stays open and silent.
  const std::string& audio = sent.out;
  std::size_t written = 0;
  while (written < audio.size() / 2) {
    const ssize_t n = write(pipe_fds[1], audio.data() + written, audio.size() / 2 - written);
    ASSERT_GT(n, 0);
    written += static_cast<std::size_t>(n);
  }
  for (int i = 0; i < 2000 && ReadWholeFile(err_path).find("receiving") == std::string::npos; ++i)
    usleep(10'000);
  usleep(200'000);
  kill(pid, SIGINT);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 3000 && ended == 0; ++i) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) usleep(10'000);
  }
  close(pipe_fds[1]);  // a decode that did not stop sees the end of its input
  if (ended == 0) {
    waitpid(pid, &status, 0);
    FAIL() << "the decode did not stop on SIGINT";
  }
  const std::string err = ReadWholeFile(err_path);
  ASSERT_TRUE(WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_NE(err.find("stopped"), std::string::npos) << err;
  EXPECT_GT(ReadBack(dir_ / "part.gif").pixels.height(), 50u);
}

// A real off-air chart, which stops in the middle of the picture: the end of
// the recording ends the reception and the rows received are kept.
TEST(OffAirDecode, ARecordingThatStopsMidPictureKeepsWhatWasReceived) {
  const std::string recording = std::string(ORVEX_RECORDINGS_DIR) + "/gya-4608khz-0748z.wav";
  if (test::RecordingMissing(recording)) GTEST_SKIP() << "no off-air recording at " << recording;
  test_env::TempDir dir;
  const ProgramResult result = RunOrvex({"decode", recording, "-o", dir / "gya.png", "--preset",
                                         "fax120", "--black", "1440", "--white", "2240"},
                                        dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("the input ended"), std::string::npos) << result.err;
  // 150 s of chart at 120 lines a minute, three rows for every four lines.
  EXPECT_GT(ReadBack(dir / "gya.png").pixels.height(), 170u);
}

}  // namespace
}  // namespace orvex::test
