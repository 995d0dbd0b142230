// orvex transmit: the test transmitter's audio as a WAV file or raw PCM.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <vector>

#include "program_run.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

// What libsndfile reports for one output file. If the file could not be opened, the fields stay
// zero and `samples` stays empty, so the checks on rate and length fail too.
struct Audio {
  int rate = 0;
  int channels = 0;
  int format = 0;
  std::vector<short> samples;
};

// Reads more than WAV: libsndfile recognises the container from the file itself, so the extension
// test passes FLAC, Ogg and MP3 through here as well. A failed open uses EXPECT because gtest's
// ASSERT macros cannot return from a function with a result.
Audio ReadWav(const std::string& path) {
  Audio audio;
  // libsndfile wants `format` zero before opening a file for reading, hence the braces.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path;
  if (!file) return audio;
  audio.rate = info.samplerate;
  audio.channels = info.channels;
  audio.format = info.format;
  // One short per frame, which is the whole of a mono file; dividing this size by the rate gives
  // seconds.
  audio.samples.resize(static_cast<std::size_t>(info.frames));
  sf_read_short(file, audio.samples.data(), info.frames);
  sf_close(file);
  return audio;
}

TEST(Transmit, TheChartAsAWavOfOneWholeTransmission) {
  test_env::TempDir dir;
  const ProgramResult result = RunOrvex({"transmit", "chart", "-o", dir / "chart.wav"}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Audio audio = ReadWav(dir / "chart.wav");
  // No --rate is given, so this is the program's default.
  EXPECT_EQ(audio.rate, 11025);
  EXPECT_EQ(audio.channels, 1);
  EXPECT_EQ(audio.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // 5 s start tone, 30 s phasing, 720 lines of 0.5 s, 5 s stop tone.
  EXPECT_NEAR(static_cast<double>(audio.samples.size()) / 11025.0, 400.0, 0.5);
}

TEST(Transmit, ParametersChangeTheTransmission) {
  test_env::TempDir dir;
  WritePng(dir / "top.png", ChartTop());
  const ProgramResult result =
      RunOrvex({"transmit", dir / "top.png", "-o", dir / "fast.wav", "--lpm", "240", "--rate",
                "8000", "--start-tone", "off", "--phasing", "none", "--stop-tone", "off"},
               dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Audio audio = ReadWav(dir / "fast.wav");
  EXPECT_EQ(audio.rate, 8000);
  // At 240 lines a minute a line lasts 60 / 240 = 0.25 s, so 240 rows take 60 s, or 480,000
  // samples. The tolerance is under half a line: one line too many or a tone left on fails.
  EXPECT_NEAR(static_cast<double>(audio.samples.size()) / 8000.0, 240 * 0.25,
              0.1);  // the picture lines only
}

// The extension names the format, as libsndfile writes it; one that it
// cannot write is refused, and no file is made under that name.
TEST(Transmit, TheOutputsExtensionNamesItsFormat) {
  struct Case {
    const char* name;
    int major;  // 0: refused
  };
  // T.AIFF checks that case does not matter, and the bare "t" that a name without an extension is
  // refused too.
  const Case cases[] = {{"t.flac", SF_FORMAT_FLAC},
                        {"t.ogg", SF_FORMAT_OGG},
                        {"T.AIFF", SF_FORMAT_AIFF},
                        {"t.mp3", SF_FORMAT_MPEG},
                        {"t.au", SF_FORMAT_AU},
                        {"t.wav", SF_FORMAT_WAV},
                        {"t.xyz", 0},
                        {"t", 0}};
  test_env::TempDir dir;
  WritePng(dir / "top.png", ChartTop());
  for (const Case& c : cases) {
    const ProgramResult result = RunOrvex(
        {"transmit", dir / "top.png", "-o", dir / c.name, "--lpm", "240", "--phasing", "none"},
        dir.path());
    if (c.major == 0) {
      EXPECT_EQ(result.exit_code, 2) << c.name << ": " << result.err;
      EXPECT_NE(result.err.find("libsndfile cannot write"), std::string::npos) << result.err;
      EXPECT_FALSE(std::filesystem::exists(dir / c.name));
      continue;
    }
    ASSERT_EQ(result.exit_code, 0) << c.name << ": " << result.err;
    const Audio audio = ReadWav(dir / c.name);
    // The format word also carries the sample encoding; the mask leaves the container alone to
    // compare.
    EXPECT_EQ(audio.format & SF_FORMAT_TYPEMASK, c.major) << c.name;
    // The tones are left on here: 5 + 60 + 5 = 70 s.
    EXPECT_NEAR(static_cast<double>(audio.samples.size()) / 11025.0, 5 + 240 * 0.25 + 5, 0.2)
        << c.name;
  }
  EXPECT_EQ(FilesIn(dir.path()).size(), 7u);  // the picture and six audio files
}

// No tone or phasing option is passed, so their absence comes from --am itself: 360 rows at 0.5 s
// make 180 s.
TEST(Transmit, AmSendsAptLinesTwoASecond) {
  test_env::TempDir dir;
  const ProgramResult result =
      RunOrvex({"transmit", "clouds", "--am", "-o", dir / "apt.wav", "--rate", "8000"}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const Audio audio = ReadWav(dir / "apt.wav");
  EXPECT_EQ(audio.rate, 8000);
  // The 360 rows of smooth greys, no tones, no phasing.
  EXPECT_NEAR(static_cast<double>(audio.samples.size()) / 8000.0, 360 * 0.5, 0.01);
}

TEST(Transmit, RawOnStandardOutputHoldsTheSameSamplesAsTheWav) {
  test_env::TempDir dir;
  WritePng(dir / "top.png", ChartTop());
  // Both runs share one seed, since noise drawn differently would make the samples differ.
  const std::vector<std::string> options{"--lpm", "240", "--snr", "20", "--seed", "7"};
  std::vector<std::string> wav{"transmit", dir / "top.png", "-o", dir / "top.wav"};
  std::vector<std::string> raw{"transmit", dir / "top.png", "-o", "-"};
  wav.insert(wav.end(), options.begin(), options.end());
  raw.insert(raw.end(), options.begin(), options.end());
  ASSERT_EQ(RunOrvex(wav, dir.path()).exit_code, 0);
  const ProgramResult piped = RunOrvex(raw, dir.path());
  ASSERT_EQ(piped.exit_code, 0) << piped.err;
  const Audio audio = ReadWav(dir / "top.wav");
  // Exactly two bytes a sample, so a header on the pipe would fail here. It must stop the test, as
  // the loop below indexes by the WAV's length.
  ASSERT_EQ(piped.out.size(), audio.samples.size() * 2);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < audio.samples.size(); ++i) {
    // Low byte first. Without the unsigned casts a low byte of 0x80 could extend its sign over the
    // high byte: 0x80 0x01 must give 0x0180, 384.
    const auto value = static_cast<short>(static_cast<std::uint8_t>(piped.out[2 * i]) |
                                          (static_cast<std::uint8_t>(piped.out[2 * i + 1]) << 8));
    if (value != audio.samples[i]) ++differing;
  }
  EXPECT_EQ(differing, 0u);
}

TEST(Transmit, TheSameSeedGivesTheSameNoise) {
  test_env::TempDir dir;
  IndexedPicture grey = ChartTop();
  // The picture is the same flat one in each run, so only the noise can make outputs differ.
  grey.pixels = receiver::UniformPicture(640, 20, 8);
  WritePng(dir / "grey.png", grey);
  std::string first;
  // The first run is kept, the second must repeat it byte for byte, and seed 6 must not.
  for (const char* seed : {"5", "5", "6"}) {
    const ProgramResult result = RunOrvex(
        {"transmit", dir / "grey.png", "-o", "-", "--snr", "10", "--seed", seed, "--lpm", "240"},
        dir.path());
    ASSERT_EQ(result.exit_code, 0);
    if (first.empty()) {
      first = result.out;
    } else if (std::string(seed) == "5") {
      EXPECT_EQ(result.out, first);
    } else {
      EXPECT_NE(result.out, first);
    }
  }
}

}  // namespace
}  // namespace orvex::test
