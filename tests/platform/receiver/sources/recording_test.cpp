// The squarer on a real off-air signal: Northwood (GYA) on 4608.1 kHz, 120
// lines per minute, recorded at 7119 Hz. Black is about 1470 Hz and white
// about 2265 Hz there; the phasing lines are black with a short white pulse,
// 3559.2 samples (0.5 s) apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/receiver/edge_timing.h"
#include "platform/receiver/sources/sndfile_reader.h"
#include "support/recordings.h"

namespace orvex::receiver {
namespace {

using testing::TimedEdge;

constexpr double kBlackHz = 1470;
constexpr double kWhiteHz = 2265;
constexpr double kMidHz = (kBlackHz + kWhiteHz) / 2;
constexpr double kRateHz = 7119;
constexpr double kLineSamples = 3559.2;

constexpr pc::MachineTime Seconds(double s) {
  return static_cast<pc::MachineTime>(s * 1e9);
}

std::string RecordingPath() {
  return std::string(ORVEX_RECORDINGS_DIR) + "/gya-4608khz-0748z.wav";
}

class RecordingTest : public ::testing::Test {
 protected:
  // Squared once for all the tests, through the band-pass the station puts
  // in front of an off-air signal.
  static void SetUpTestSuite() {
    if (!std::filesystem::exists(RecordingPath())) return;
    Status error;
    auto reader = SndfileReader::Open(RecordingPath(), error);
    if (reader && reader->sample_rate_hz() == kRateHz)
      edges_ = new std::vector<TimedEdge>(testing::SquareAll(*reader, FaxBand(kBlackHz, kWhiteHz)));
  }
  static void TearDownTestSuite() {
    delete edges_;
    edges_ = nullptr;
  }
  void SetUp() override {
    if (test::RecordingMissing(RecordingPath()))
      GTEST_SKIP() << "no off-air recording at " << RecordingPath();
    ASSERT_TRUE(edges_) << "the recording did not open as 7119 Hz audio";
  }

  // Half-period frequencies of the edges between two times.
  std::vector<double> HalfPeriodFrequencies(double from_s, double to_s) const {
    std::vector<double> out;
    for (std::size_t i = 1; i < edges_->size(); ++i)
      if ((*edges_)[i - 1].time >= Seconds(from_s) && (*edges_)[i].time < Seconds(to_s))
        out.push_back(1e9 / (2.0 * static_cast<double>((*edges_)[i].time - (*edges_)[i - 1].time)));
    return out;
  }

  static std::vector<TimedEdge>* edges_;
};

std::vector<TimedEdge>* RecordingTest::edges_ = nullptr;

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

TEST_F(RecordingTest, PhasingLinesComeOutAtTheirPeriod) {
  // White pulses: runs of white half periods at least 10 ms long.
  std::vector<pc::MachineTime> pulses;
  pc::MachineTime run_start = -1;
  for (std::size_t i = 1; i < edges_->size(); ++i) {
    const pc::MachineTime t = (*edges_)[i - 1].time;
    if (t < Seconds(4) || t > Seconds(24)) continue;
    const bool white = 1e9 / (2.0 * static_cast<double>((*edges_)[i].time - t)) > kMidHz;
    if (white && run_start < 0) run_start = t;
    if (!white && run_start >= 0) {
      if (t - run_start >= 10 * pc::kNanosPerMilli) pulses.push_back(run_start);
      run_start = -1;
    }
  }
  // One pulse a line, 40 lines, each 0.5 s after the one before.
  ASSERT_GE(pulses.size(), 38u);
  ASSERT_LE(pulses.size(), 41u);
  const double line_ns = kLineSamples / kRateHz * 1e9;
  for (std::size_t i = 1; i < pulses.size(); ++i) {
    const double lines = std::round(static_cast<double>(pulses[i] - pulses[i - 1]) / line_ns);
    EXPECT_EQ(lines, 1) << i;
    EXPECT_NEAR(static_cast<double>(pulses[i] - pulses[i - 1]), lines * line_ns, 1.0e6) << i;
  }
}

TEST_F(RecordingTest, BlackAndWhiteReadAtTheirFrequencies) {
  // In the phasing lines (4 to 24 s) nineteen twentieths are black; the
  // median half period is the black frequency.
  EXPECT_NEAR(Median(HalfPeriodFrequencies(4, 24)), kBlackHz, 20);
  // The chart (from 25 s) is mostly white paper.
  EXPECT_NEAR(Median(HalfPeriodFrequencies(25, 177)), kWhiteHz, 25);
}

TEST_F(RecordingTest, ChartHasFewStrayFrequencies) {
  // Half periods far outside black..white are noise (a lost or an extra
  // crossing). On this recording they stay rare.
  const auto chart = HalfPeriodFrequencies(25, 177);
  const auto stray =
      std::count_if(chart.begin(), chart.end(), [](double f) { return f < 1100 || f > 2800; });
  const double share = static_cast<double>(stray) / static_cast<double>(chart.size());
  EXPECT_LT(share, 0.02);  // 1.2% when this was written
}

}  // namespace
}  // namespace orvex::receiver
