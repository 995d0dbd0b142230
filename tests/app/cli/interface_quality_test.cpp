// The receiver interfaces through `orvex decode` on the test transmitter's
// chart and its picture of smooth greys at 120 lines a minute and 11025 Hz,
// calibrated and with the straight clock: with noise at 10 dB fm keeps the
// picture (the squarer loses a good part of it), and on a clean signal it
// gives at least what the squarer gives. Then the HF default with no
// receiver options at all, beside fm and the squarer.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_run.h"
#include "decode/picture_match.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/transmitter/cloud_picture.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "program_run.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

constexpr double kVgaAspect = 0.75;
constexpr int kPhasedColumns = 2;
const std::vector<std::string> kReceiver{
    "--lpm",         "120",  "--stop-tone", "450",        "--phasing", "white",
    "--compression", "1:1",  "--x",         "left-right", "--y",       "up-down",
    "--black",       "1490", "--white",     "2285",       "--clock",   "1193200"};

struct Received {
  bool decoded = false;
  PictureMatch match;
};

class InterfaceQualityTest : public ::testing::Test {
 protected:
  // `picture` ("chart" or "clouds") sent, then received from INPUT (the WAV,
  // perhaps with its wiring's interface) with the extra options.
  Received Receive(const std::string& picture, std::optional<int> snr_db,
                   const std::string& input_suffix, const std::vector<std::string>& options) {
    std::vector<std::string> transmit{"transmit", picture, "-o", dir_ / "fax.wav", "--seed", "7"};
    if (snr_db) {
      transmit.push_back("--snr");
      transmit.push_back(std::to_string(*snr_db));
    }
    const ProgramResult sent = RunOrvex(transmit, dir_.path());
    EXPECT_EQ(sent.exit_code, 0) << sent.err;
    std::vector<std::string> decode{"decode", dir_ / "fax.wav" + input_suffix, "-o",
                                    dir_ / "fax.gif"};
    decode.insert(decode.end(), kReceiver.begin(), kReceiver.end());
    decode.insert(decode.end(), options.begin(), options.end());
    const ProgramResult result = RunOrvex(decode, dir_.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    if (result.exit_code != 0) return {};
    const bool chart = picture == "chart";
    return {true, MatchPicture(ReadBack(dir_ / "fax.gif").pixels,
                               chart ? receiver::TestChart() : receiver::CloudPicture(),
                               {RowIncrementFor(kVgaAspect, 1), false, false},
                               chart ? &receiver::kTestChartLayout : nullptr)};
  }

  static void ExpectPhased(const Received& r) {
    ASSERT_TRUE(r.decoded);
    ASSERT_TRUE(r.match.aligned);
    EXPECT_LE(std::abs(r.match.column_shift), kPhasedColumns) << "the phasing was not found";
  }

  test_env::TempDir dir_;
};

TEST_F(InterfaceQualityTest, FmKeepsTheChartAt10dB) {
  const Received fm = Receive("chart", 10, "", {"--interface", "fm"});
  const Received squarer = Receive("chart", 10, "", {"--interface", "squarer"});
  ExpectPhased(fm);
  ExpectPhased(squarer);
  std::printf("chart at 10 dB within one level: fm %.1f%%, squarer %.1f%%\n",
              100 * fm.match.within_one_level, 100 * squarer.match.within_one_level);
  EXPECT_GE(fm.match.within_one_level, 0.92);
  EXPECT_GT(fm.match.within_one_level, squarer.match.within_one_level);
}

TEST_F(InterfaceQualityTest, FmKeepsSmoothGreysAt10dB) {
  // The interface named by the input's wiring this time.
  const Received fm = Receive("clouds", 10, ",interface=fm", {});
  ExpectPhased(fm);
  std::printf("smooth greys at 10 dB within one level: fm %.1f%%\n",
              100 * fm.match.within_one_level);
  EXPECT_GE(fm.match.within_one_level, 0.97);
}

TEST_F(InterfaceQualityTest, FmGivesACleanChartAsWellAsTheSquarer) {
  const Received fm = Receive("chart", std::nullopt, "", {"--interface", "fm"});
  const Received squarer = Receive("chart", std::nullopt, "", {"--interface", "squarer"});
  ExpectPhased(fm);
  ExpectPhased(squarer);
  std::printf("clean chart within one level: fm %.1f%%, squarer %.1f%%\n",
              100 * fm.match.within_one_level, 100 * squarer.match.within_one_level);
  EXPECT_GE(fm.match.within_one_level, squarer.match.within_one_level - 0.005);
  EXPECT_TRUE(fm.match.WedgesAtTheirLevels());
}

}  // namespace
}  // namespace orvex::test

namespace orvex::test {
namespace {

constexpr double kCompression5To12 = 12.0 / 5;
// A chart line is 640 of the station's samples, its 1-pixel stripes too:
// where within a transmitted pixel the station's samples fall decides how
// many stripe edges read half-way (the phasing leaves that to chance, as it
// does for any real reception). Each reception is made from four starts,
// 0, 2, 4 and 6 samples of silence ahead of the same audio (a pixel is 8.6
// samples), and measured on their mean.
constexpr int kStarts[] = {0, 2, 4, 6};

class AutoQualityTest : public ::testing::Test {
 protected:
  // `picture` sent at `snr_db` (none: clean) as raw PCM.
  std::string Send(const std::string& picture, std::optional<int> snr_db) {
    std::vector<std::string> transmit{"transmit", picture, "-o", "-", "--seed", "7"};
    if (snr_db) transmit.insert(transmit.end(), {"--snr", std::to_string(*snr_db)});
    const ProgramResult sent = RunOrvex(transmit, dir_.path());
    EXPECT_EQ(sent.exit_code, 0) << sent.err;
    return sent.out;
  }
  // The share within one level of the picture received through `interface`
  // with no receiver options, `start` samples of silence ahead of `audio`.
  double Receive(const std::string& audio, int start, const std::string& picture,
                 const std::string& interface) {
    {
      std::ofstream raw(dir_ / "fax.raw", std::ios::binary);
      raw << std::string(2 * static_cast<std::size_t>(start), '\0') << audio;
    }
    // The default takes no option at all, and auto says which it is.
    const bool default_interface =
        interface == std::string(receiver::InterfaceName(receiver::kHfFaxInterface));
    std::vector<std::string> words{"decode", dir_ / "fax.raw", "--rate", "11025",
                                   "-o",     dir_ / "fax.gif"};
    if (!default_interface) words.insert(words.end(), {"--interface", interface});
    const ProgramResult result = RunOrvex(words, dir_.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    if (result.exit_code != 0) return 0;
    EXPECT_NE(result.err.find("120 lpm"), std::string::npos) << result.err;
    if (default_interface) {
      EXPECT_NE(result.err.find("interface " + interface), std::string::npos) << result.err;
    }
    const bool chart = picture == "chart";
    const PictureMatch match = MatchPicture(
        ReadBack(dir_ / "fax.gif").pixels, chart ? receiver::TestChart() : receiver::CloudPicture(),
        {RowIncrementFor(kVgaAspect, kCompression5To12), false, false},
        chart ? &receiver::kTestChartLayout : nullptr);
    EXPECT_TRUE(match.aligned);
    EXPECT_LE(std::abs(match.column_shift), kPhasedColumns) << "the phasing was not found";
    return match.within_one_level;
  }
  test_env::TempDir dir_;
};

// The test chart clean, at 10 and 5 dB, and the smooth greys at 10 dB,
// decoded with no receiver options (auto settles 120 lpm, 5:12, black and
// white, the clock) through hf, fm and the squarer: the share of pixels
// within one level at the first start and over the four starts. The HF
// default keeps at least 95% of the chart clean and at 10 dB on the mean,
// 92% at 5 dB (where fm keeps less and the squarer far less), and 99% of
// the smooth greys at 10 dB.
TEST_F(AutoQualityTest, TheHfDefaultBesideFmAndTheSquarer) {
  struct Signal {
    const char* picture;
    std::optional<int> snr_db;
    bool every_start;
  };
  const Signal signals[] = {{"chart", std::nullopt, true},
                            {"chart", 10, true},
                            {"chart", 5, true},
                            {"clouds", 10, false}};
  const char* interfaces[] = {"hf", "fm", "squarer"};
  std::map<std::string, double> mean;
  std::printf(
      "within one level, at the first start / over the four starts (each start's share):\n");
  for (const Signal& s : signals) {
    const std::string audio = Send(s.picture, s.snr_db);
    const std::string name =
        std::string(s.picture) + (s.snr_db ? " " + std::to_string(*s.snr_db) + " dB" : " clean");
    std::string line = name + ":";
    for (const char* interface : interfaces) {
      double sum = 0, first = 0;
      int count = 0;
      std::string starts;  // every start's share: how far the sub-pixel phase moves it
      for (const int start : kStarts) {
        const double share = Receive(audio, start, s.picture, interface);
        if (count == 0) first = share;
        sum += share;
        ++count;
        char one[16];
        std::snprintf(one, sizeof one, "%s%.1f", starts.empty() ? "" : " ", 100 * share);
        starts += one;
        if (!s.every_start) break;
      }
      mean[name + " " + interface] = sum / count;
      char text[120];
      std::snprintf(text, sizeof text, "  %s %.1f%% / %.1f%% (%s)", interface, 100 * first,
                    100 * sum / count, starts.c_str());
      line += text;
    }
    std::printf("%s\n", line.c_str());
  }
  EXPECT_GE(mean["chart clean hf"], 0.95);
  EXPECT_GE(mean["chart 10 dB hf"], 0.95);
  EXPECT_GE(mean["chart 5 dB hf"], 0.92);
  EXPECT_GT(mean["chart 5 dB hf"], mean["chart 5 dB fm"]);
  EXPECT_GT(mean["chart 5 dB hf"], mean["chart 5 dB squarer"]);
  EXPECT_GE(mean["clouds 10 dB hf"], 0.99);
}

}  // namespace
}  // namespace orvex::test
