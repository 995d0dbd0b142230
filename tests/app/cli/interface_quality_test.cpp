// The receiver interfaces through `orvex decode` on the test transmitter's
// chart and its picture of smooth greys at 120 lines a minute and 11025 Hz,
// calibrated and with the straight clock: with noise at 10 dB fm keeps the
// picture (the squarer loses a good part of it), and on a clean signal it
// gives at least what the squarer gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_run.h"
#include "decode/picture_match.h"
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
