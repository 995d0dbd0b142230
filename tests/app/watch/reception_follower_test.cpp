// The web view's rows of the picture under way are the page's rows as the
// reception draws them: read from the card's planes, each pixel the grey
// of its colour in the picture's palette.
#include "app/watch/reception_follower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "app/station/decoder.h"
#include "app/station/page_picture.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"

namespace orvex::watch {
namespace {

TEST(ReceptionFollower, PublishesThePagesRowsAsTheyAreReceived) {
  test_env::TempDir dir;
  test_env::ScopedEnv home("ORVEX_HOME", dir.path());
  test::HeadlessStation station;
  DecoderSetup setup;
  setup.input = "transmitter";
  setup.progress = ProgressStyle::kQuiet;
  setup.log = nullptr;
  Status error;
  std::unique_ptr<Decoder> decoder = Decoder::Open(station.station(), setup, error);
  ASSERT_TRUE(decoder) << error.text;
  web::ReceptionPublisher publisher;
  std::vector<std::string> log;
  ReceptionFollower follower({.card = &station.card(),
                              .publisher = &publisher,
                              .log = [&](const std::string& line) { log.push_back(line); },
                              .utc_now = [] { return archive::UtcSeconds{}; },
                              .label = "live"});
  decoder->set_watch(&follower);
  constexpr std::uint16_t kRows = 200;
  const int hook = station.machine().AddIdleHook([&] {
    if (ImageLines >= kRows) station.station().stop().Request(SIGTERM);
  });
  const ReceptionReport report = decoder->Receive();
  station.machine().RemoveIdleHook(hook);
  ASSERT_GE(report.lines, kRows);

  web::LiveRows rows;
  publisher.Update(rows);
  EXPECT_EQ(publisher.Status().label, "live");
  ASSERT_EQ(rows.rows.size(), report.lines);
  // The saved picture's rows are the page's, top down; a capture from the
  // bottom up drew the first line lowest.
  const IndexedPicture page = ReadPagePicture();
  ASSERT_EQ(page.pixels.height(), rows.rows.size());
  int differ = 0;
  int greys[256] = {};
  for (std::size_t y = 0; y < rows.rows.size(); ++y) {
    const std::size_t page_row = TheReceiverParams.DownToUp ? rows.rows.size() - 1 - y : y;
    for (std::size_t x = 0; x < page.pixels.width; ++x) {
      const std::uint8_t grey = rows.rows[y][x];
      ++greys[grey];
      differ += grey != PaletteGrey(page.palette, page.pixels.rows[page_row][x]);
    }
  }
  EXPECT_EQ(differ, 0);
  // The chart: black, white and greys between (in the station's colours).
  EXPECT_GE(std::count_if(std::begin(greys), std::end(greys), [](int n) { return n > 0; }), 4);
}

}  // namespace
}  // namespace orvex::watch
