// The decoder on a station of the test's own, on virtual time: one input,
// opened once and owned by the decoder, received again and again. Each
// reception settles the receiver from where the input stands, receives one
// transmission and says what it settled and why it stopped; the pictures of
// two transmissions in one recording come out alike, one after the other,
// and after the last the input's end is reported.
#include "app/station/decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>

#include "app/station/page_picture.h"
#include "app/station/picture_reader.h"
#include "decode/picture_match.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "platform/receiver/transmitter/wav_writer.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

constexpr int kTransmissions = 2;

class DecoderTest : public ::testing::Test {
 protected:
  // The test chart twice at 240 lines a minute, with the transmitter's
  // black gap between; `tail_s` more of the gap after the second.
  std::string Recording() {
    receiver::TransmitterParams params;
    params.lines_per_minute = 240;
    params.repeat = true;
    params.random_seed = 1;
    Status error;
    auto transmitter = receiver::Transmitter::Create(params, receiver::TestChart(), error);
    EXPECT_TRUE(transmitter) << error.text;
    if (!transmitter) return {};
    const double samples =
        kTransmissions * transmitter->timeline().cycle_s * transmitter->sample_rate_hz();
    const std::string path = dir_ / "two.wav";
    const Status written = receiver::WriteWav(path, *transmitter, std::llround(samples));
    EXPECT_TRUE(written) << written.text;
    return path;
  }

  test_env::TempDir dir_;
  test_env::ScopedEnv env_{"ORVEX_HOME", dir_.path()};
};

TEST_F(DecoderTest, ReceivesOneTransmissionAfterAnotherFromOneInput) {
  const std::string recording = Recording();
  test::HeadlessStation station;
  DecoderSetup setup;
  setup.input = recording;
  setup.progress = ProgressStyle::kQuiet;
  setup.log = nullptr;
  Status error;
  std::unique_ptr<Decoder> decoder = Decoder::Open(station.station(), setup, error);
  ASSERT_TRUE(decoder) << error.text;

  IndexedPicture pictures[kTransmissions];
  for (int n = 0; n < kTransmissions; ++n) {
    const ReceptionReport report = decoder->Receive();
    ASSERT_TRUE(report.failure.empty()) << report.failure;
    EXPECT_EQ(report.end, DecodeEnd::kStopTone) << n << ": " << EndText(report);
    EXPECT_NE(report.settled.find("240 lpm"), std::string::npos) << report.settled;
    EXPECT_GT(report.lines, 100) << n;
    const std::string name = dir_ / ("picture" + std::to_string(n) + ".gif");
    std::optional<PendingOutput> output = PendingOutput::Create(name, ".GIF", error);
    ASSERT_TRUE(output) << error.text;
    const Status saved = decoder->Save(*output, PictureFormat::kGif, 0);
    EXPECT_TRUE(saved) << saved.text;
    const Status read = ReadPictureFile(name, PictureFormat::kGif, pictures[n]);
    ASSERT_TRUE(read) << read.text;
  }
  // Each is the chart as sent, and the two alike: the same rows but for a
  // few phasing rows more or fewer at the top, where the reception begins.
  for (const IndexedPicture& picture : pictures) {
    const PictureMatch match =
        MatchPicture(picture.pixels, receiver::TestChart(),
                     GeometryFor(TheReceiverParams, CaptureAspect), &receiver::kTestChartLayout);
    ASSERT_TRUE(match.aligned);
    EXPECT_TRUE(match.WedgesAtTheirLevels());
    EXPECT_GE(match.flat_within_one_level, 0.99);
    EXPECT_GE(match.within_one_level, 0.90);  // 240 lines a minute, 5:12
  }
  EXPECT_NEAR(static_cast<double>(pictures[0].pixels.height()),
              static_cast<double>(pictures[1].pixels.height()), 3.0);

  // Then only the gap is left.
  const ReceptionReport last = decoder->Receive();
  EXPECT_EQ(last.lines, 0);
  EXPECT_EQ(NothingReceivedText(last), "no start tone heard; try --start-tone off");
}

// A stop ends the reception with what was received, and it says so.
TEST_F(DecoderTest, AStopEndsTheReceptionAndKeepsItsLines) {
  const std::string recording = Recording();
  test::HeadlessStation station;
  DecoderSetup setup;
  setup.input = recording;
  setup.progress = ProgressStyle::kQuiet;
  setup.log = nullptr;
  Status error;
  std::unique_ptr<Decoder> decoder = Decoder::Open(station.station(), setup, error);
  ASSERT_TRUE(decoder) << error.text;
  stop::StopToken& stop = station.station().stop();
  constexpr std::uint16_t kLinesBeforeTheStop = 40;
  const int hook = station.machine().AddIdleHook([&] {
    if (ImageLines >= kLinesBeforeTheStop) stop.Request(SIGTERM);
  });
  const ReceptionReport report = decoder->Receive();
  station.machine().RemoveIdleHook(hook);
  EXPECT_EQ(report.end, DecodeEnd::kStopped);
  EXPECT_GE(report.lines, kLinesBeforeTheStop);
  EXPECT_LT(report.lines, 100);
  EXPECT_NE(EndText(report).find("; stopped"), std::string::npos);
}

}  // namespace
}  // namespace orvex
