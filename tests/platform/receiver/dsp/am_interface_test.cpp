#include "platform/receiver/dsp/am_interface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/receiver/edge_timing.h"
#include "platform/receiver/transmitter/transmitter.h"

namespace orvex::receiver {
namespace {

using testing::MeanFrequency;
using testing::Ms;
using testing::ToTimed;

// The 2400 Hz subcarrier with amplitude `envelope(t)`.
template <typename Envelope>
std::vector<float> Subcarrier(double rate_hz, double seconds, Envelope envelope) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate_hz));
  for (std::size_t n = 0; n < out.size(); ++n) {
    const double t = static_cast<double>(n) / rate_hz;
    out[n] = static_cast<float>(envelope(t) * std::sin(2 * std::numbers::pi * kSubcarrierHz * t));
  }
  return out;
}

class AmLevelTest : public ::testing::TestWithParam<double> {};

TEST_P(AmLevelTest, TheEnvelopeMapsLinearlyOnto1000To5000Hz) {
  // Full amplitude first (which becomes white), then a quarter, a half and
  // nothing but a trace: 5000, 2000, 3000 and close to 1000 Hz.
  const double rate_hz = GetParam();
  const auto envelope = [](double t) {
    return t < 0.2 ? 0.6 : t < 0.4 ? 0.15 : t < 0.6 ? 0.3 : 0.012;
  };
  AmInterface am(rate_hz);
  std::vector<SquaredEdge> edges;
  am.Process(Subcarrier(rate_hz, 0.8, envelope), edges);
  const auto timed = ToTimed(edges, rate_hz);
  struct Span {
    double from_ms, to_ms, hz;
  };
  // Within a quarter of one of the receiver's levels (267 Hz of 1000..5000).
  constexpr double kToleranceHz = 65;
  for (const Span s :
       {Span{50, 190, 5000}, Span{250, 390, 2000}, Span{450, 590, 3000}, Span{650, 790, 1080}}) {
    SCOPED_TRACE(s.hz);
    for (const bool both : {false, true})
      EXPECT_NEAR(MeanFrequency(timed, both, Ms(s.from_ms), Ms(s.to_ms)), s.hz, kToleranceHz);
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, AmLevelTest, ::testing::Values(8000.0, 11025.0, 48000.0));

TEST(AmInterfaceTest, SilenceGivesNoEdges) {
  AmInterface am(11025);
  std::vector<SquaredEdge> edges;
  am.Process(std::vector<float>(11025), edges);
  EXPECT_TRUE(edges.empty());
}

TEST(AmInterfaceTest, AptSyncBurstsComeOutAsWhiteAndBlack) {
  // An APT line of black picture: the only white is in sync A's seven
  // cycles at 1040 Hz (2 words white, 2 black) and the white space B. The
  // interface's output swings between near 1000 Hz and near 5000 Hz there.
  TransmitterParams params = AptTransmitter();
  Status error;
  auto transmitter = Transmitter::Create(params, UniformPicture(64, 8, kBlackLevel), error);
  ASSERT_TRUE(transmitter) << error.text;
  const std::vector<float> audio = testing::ReadAll(*transmitter);
  AmInterface am(params.sample_rate_hz);
  std::vector<SquaredEdge> edges;
  am.Process(audio, edges);
  const auto timed = ToTimed(edges, params.sample_rate_hz);
  // Space B of the third line: words 1079 to 1125 of 2080 in 0.5 s.
  const double line_ms = 1000.0;
  const double word_ms = 500.0 / 2080;
  EXPECT_GT(MeanFrequency(timed, false, Ms(line_ms + 1082 * word_ms), Ms(line_ms + 1122 * word_ms)),
            4500);
  // Channel A's black picture.
  EXPECT_LT(MeanFrequency(timed, false, Ms(line_ms + 200 * word_ms), Ms(line_ms + 900 * word_ms)),
            1500);
}

TEST(AmInterfaceTest, ResetStartsANewStream) {
  const std::vector<float> audio =
      Subcarrier(8000, 0.3, [](double t) { return t < 0.1 ? 0.5 : 0.2; });
  AmInterface am(8000);
  std::vector<SquaredEdge> first;
  am.Process(audio, first);
  am.Reset();
  std::vector<SquaredEdge> second;
  am.Process(audio, second);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(first[i].sample_position, second[i].sample_position);
}

}  // namespace
}  // namespace orvex::receiver
