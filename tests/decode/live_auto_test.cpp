// The receiver's live auto on a whole transmission, on virtual time: a
// station set for something else (the DOS station's 240 lpm, black
// phasing, 1000/5000 Hz, drawn from the bottom right) captures a
// transmission at another line rate, IOC, phasing colour and clock error,
// settles all of it while the start tone and phasing come in, and draws a
// straight picture whose lines begin where the transmitter's do.
#include "decode/live_auto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/receiver_state.h"
#include "capture/signal_watch.h"
#include "platform/graph/graph.h"
#include "platform/pc/keyboard_layout.h"
#include "platform/receiver/sources/replay_source.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "screen/display_driver.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

constexpr std::size_t kPictureWidth = 640;
constexpr std::size_t kPictureRows = 160;
// The picture: white with a black bar along the left edge (its right edge
// tells where the lines begin; wider than a phasing pulse, so that the
// picture's lines are not taken for phasing lines) and a thin black line
// down the middle.
constexpr int kBarRight = 112;
constexpr int kMiddleLine = 320;
// How far from its place the middle line may lie in a slanted picture.
constexpr int kMiddleReach = 60;

receiver::FaxPicture BarPicture() {
  receiver::FaxPicture picture =
      receiver::UniformPicture(kPictureWidth, kPictureRows, receiver::kWhiteLevel);
  for (auto& row : picture.rows) {
    std::fill(row.begin(), row.begin() + kBarRight, receiver::kBlackLevel);
    row[kMiddleLine] = row[kMiddleLine + 1] = receiver::kBlackLevel;
  }
  return picture;
}

struct LiveCase {
  double lines_per_minute;
  int ioc;
  receiver::PhasingColour phasing;
  double ppm;
  const char* name;
};

std::string CaseName(const testing::TestParamInfo<LiveCase>& info) {
  return info.param.name;
}

// The first column from the left where a page row turns light after the
// bar, or -1.
int BarEdge(const test::HeadlessStation& station, int y) {
  for (int x = 2; x < kBarRight + 40; ++x)
    if (station.PagePixel(x, y) > 7 && station.PagePixel(x + 1, y) > 7) return x;
  return -1;
}

// A picture row: white but for the bar and the middle line (a phasing row
// is one colour but for its pulse, and has no middle line).
bool IsPictureRow(const test::HeadlessStation& station, int y) {
  int light = 0;
  for (int x = 0; x < 640; ++x)
    light += station.PagePixel(x, y) > 7;
  bool middle_line = false;
  for (int x = kMiddleLine - kMiddleReach; x <= kMiddleLine + kMiddleReach; ++x)
    middle_line = middle_line || station.PagePixel(x, y) <= 7;
  return light > 400 && middle_line;
}

struct LiveReception {
  std::uint8_t result = 0xFF;
  std::vector<int> bar_edges;  // of the picture rows, the first and last left out
  std::string settled_text;
};

// One capture with the live auto of `memory` on what `sent` transmits.
LiveReception Receive(test::HeadlessStation& station, const receiver::TransmitterParams& sent,
                      AutoMemory& memory, const std::string& png) {
  LiveReception r;
  graph::ClearDevice();
  Status error;
  auto transmitter = receiver::Transmitter::Create(sent, BarPicture(), error);
  EXPECT_TRUE(transmitter) << error.text;
  if (!transmitter) return r;
  receiver::ReplaySource source("transmitter", std::move(transmitter), receiver::InterfaceParams{});
  source.Connect(station.machine(), station.machine().serial_port(1));
  SetSourceEndedProbe([](void* s) { return static_cast<receiver::ReplaySource*>(s)->Ended(); },
                      &source);
  LiveAuto live(memory, "transmitter");
  SetLiveStart(&live);
  std::uint16_t pan_x = 0;
  r.result = Capture(pan_x, CaptureAspect);
  SetLiveStart(nullptr);
  SetSourceEndedProbe(nullptr, nullptr);
  source.Disconnect();
  r.settled_text = live.settled_text();
  test::WriteTestPng(station.Frame(), png);
  for (int y = ImageTop; y < ImageTop + ImageLines; ++y)
    if (IsPictureRow(station, y)) r.bar_edges.push_back(BarEdge(station, y));
  // The first and last rows may be blended with phasing or the stop tone.
  if (r.bar_edges.size() > 2) {
    r.bar_edges.erase(r.bar_edges.begin());
    r.bar_edges.pop_back();
  }
  return r;
}

int Spread(const std::vector<int>& edges) {
  const auto [low, high] = std::minmax_element(edges.begin(), edges.end());
  return *high - *low;
}

class LiveAutoTest : public testing::TestWithParam<LiveCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    TheSettings = DefaultSettings();  // 240 lpm, black phasing, 1000/5000 Hz, bottom right
    DeriveReceiverParams();
  }
  test::HeadlessStation station_;
};

TEST_P(LiveAutoTest, SettlesTheTransmissionAndDrawsItStraight) {
  const LiveCase& c = GetParam();
  receiver::TransmitterParams sent;
  sent.lines_per_minute = c.lines_per_minute;
  sent.start_tone_hz = c.ioc == 288 ? 675 : 300;
  sent.phasing_colour = c.phasing;
  sent.clock_error_ppm = c.ppm;
  AutoMemory memory;
  const LiveReception r = Receive(station_, sent, memory, std::string("live_auto_") + c.name);

  EXPECT_NE(r.result, kKeyEsc);
  EXPECT_EQ(TheReceiverParams.LinesPerMinute, c.lines_per_minute);
  EXPECT_EQ(TheReceiverParams.PhasingColour, c.phasing == receiver::PhasingColour::kWhite ? 1 : 0);
  EXPECT_FALSE(TheReceiverParams.RightToLeft);
  EXPECT_FALSE(TheReceiverParams.DownToUp);
  // The compression nearest the IOC's aspect.
  EXPECT_EQ(TheSettings.CompressionIndex, c.ioc == 288 ? 0 : 2);
  ASSERT_GT(r.bar_edges.size(), 20u);
  EXPECT_LE(Spread(r.bar_edges), 2) << "the picture's lines are not straight";
  EXPECT_LE(std::abs(r.bar_edges.front() - kBarRight), 2)
      << "the lines do not begin at the line start";
  // The key-menu line said what was settled, and the clock is kept for the
  // wiring.
  EXPECT_EQ(
      r.settled_text.rfind("Auto: " + std::to_string(static_cast<int>(c.lines_per_minute)) +
                               " lpm, IOC " + std::to_string(c.ioc) + ", phasing " +
                               (c.phasing == receiver::PhasingColour::kWhite ? "white" : "black"),
                           0),
      0u)
      << r.settled_text;
  EXPECT_EQ(memory.ClockFor("transmitter"), TheSettings.InternalClock);
}

INSTANTIATE_TEST_SUITE_P(
    Transmissions, LiveAutoTest,
    testing::Values(
        LiveCase{60, 576, receiver::PhasingColour::kWhite, 50, "lpm60_ioc576_white_plus50"},
        LiveCase{120, 576, receiver::PhasingColour::kWhite, -50, "lpm120_ioc576_white_minus50"},
        LiveCase{120, 288, receiver::PhasingColour::kBlack, 50, "lpm120_ioc288_black_plus50"},
        LiveCase{240, 576, receiver::PhasingColour::kBlack, -50, "lpm240_ioc576_black_minus50"},
        LiveCase{240, 288, receiver::PhasingColour::kWhite, 50, "lpm240_ioc288_white_plus50"},
        LiveCase{60, 288, receiver::PhasingColour::kBlack, -50, "lpm60_ioc288_black_minus50"}),
    CaseName);

class LiveAutoMemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenScreenImage(), 0);
    TheSettings = DefaultSettings();
    DeriveReceiverParams();
  }
  test::HeadlessStation station_;
};

// A transmission without phasing gives no clock, but the wiring's clock
// from an earlier one with phasing keeps its lines straight.
TEST_F(LiveAutoMemoryTest, WithoutPhasingTheKeptClockKeepsTheLinesStraight) {
  receiver::TransmitterParams sent;
  sent.clock_error_ppm = 60;
  AutoMemory memory;
  const LiveReception first = Receive(station_, sent, memory, "live_auto_kept_first");
  ASSERT_TRUE(memory.ClockFor("transmitter"));
  const std::int32_t kept = *memory.ClockFor("transmitter");
  // 60 ppm fast: 60 ppm below the clock of straight lines, 1193203.
  EXPECT_NEAR(kept, 1193203 * (1 - 60e-6), 8);

  // The next transmission comes without phasing: its line rate is the one
  // settled on the first, kept in the settings; its clock the one kept for
  // the wiring, whatever the settings' clock says.
  sent.phasing_s = 0;
  TheSettings.InternalClock = 1193180;
  DeriveReceiverParams();
  const LiveReception second = Receive(station_, sent, memory, "live_auto_kept_second");
  EXPECT_NE(second.result, kKeyEsc);
  EXPECT_EQ(TheSettings.InternalClock, kept);
  EXPECT_NE(second.settled_text.find("no phasing"), std::string::npos) << second.settled_text;
  EXPECT_NE(second.settled_text.find("(kept)"), std::string::npos) << second.settled_text;
  ASSERT_GT(second.bar_edges.size(), 20u);
  EXPECT_LE(Spread(second.bar_edges), 2);

  // Without the kept clock the same transmission slants.
  AutoMemory forgotten;
  TheSettings.InternalClock = 1193203;
  DeriveReceiverParams();
  const LiveReception third = Receive(station_, sent, forgotten, "live_auto_kept_none");
  ASSERT_GT(third.bar_edges.size(), 20u);
  EXPECT_GE(Spread(third.bar_edges), 4);
}

TEST_F(LiveAutoMemoryTest, EscWhileListeningAbortsAndDrawsNothing) {
  receiver::TransmitterParams sent;
  station_.TypeKeyAt(station_.machine().Now() + 3 * pc::kNanosPerSecond, pc::keys::kEsc);
  AutoMemory memory;
  const LiveReception r = Receive(station_, sent, memory, "live_auto_esc");
  EXPECT_EQ(r.result, kKeyEsc);
  EXPECT_EQ(ImageLines, 0);
  EXPECT_TRUE(memory.clocks.empty());
  EXPECT_EQ(TheEdgeObserver.observer, nullptr);
}

}  // namespace
}  // namespace orvex
