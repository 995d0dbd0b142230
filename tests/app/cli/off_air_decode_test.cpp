// orvex decode on a real transmission: the Northwood off-air chart with the
// FAX 120 preset gives the picture the station's own capture receives from
// the same recording through the same audio path.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "screen/display_driver.h"
#include "settings/settings_record.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"
#include "support/off_air_reception.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

TEST(OffAirDecodeCommand, GivesThePictureTheCaptureReceives) {
  const std::string recording = OffAirRecordingPath(ORVEX_RECORDINGS_DIR);
  if (OffAirRecordingMissing(ORVEX_RECORDINGS_DIR))
    GTEST_SKIP() << "no off-air recording in " << ORVEX_RECORDINGS_DIR
                 << " (the recordings folder is not part of the project)";

  // The capture on a headless station, set as the preset and the options
  // below set the decode's receiver (the clock left at the built-in one).
  OffAirReception received;
  {
    HeadlessStation station;
    ASSERT_EQ(OpenScreenImage(), 0);
    SetFax120Receiver(kOffAirBlackHz, kOffAirWhiteHz);
    received = ReceiveOffAir(station, recording);
  }
  ASSERT_TRUE(received.error.empty()) << received.error;
  ASSERT_GT(received.rows.size(), 150u);

  test_env::TempDir dir;
  const ProgramResult result =
      RunOrvex({"decode", recording, "-o", dir / "gya.fig", "--preset", "fax120", "--black",
                std::to_string(kOffAirBlackHz), "--white", std::to_string(kOffAirWhiteHz),
                "--clock", std::to_string(DefaultSettings().InternalClock)},
               dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("the input ended"), std::string::npos) << result.err;
  const IndexedPicture decoded = ReadBack(dir / "gya.fig");

  ASSERT_EQ(decoded.pixels.height(), received.rows.size());
  std::size_t differing_rows = 0;
  for (std::size_t y = 0; y < received.rows.size(); ++y) {
    if (decoded.pixels.rows[y] != received.rows[y]) {
      if (differing_rows == 0) ADD_FAILURE() << "first differing row " << y;
      ++differing_rows;
    }
  }
  EXPECT_EQ(differing_rows, 0u) << "of " << received.rows.size() << " rows";
}

}  // namespace
}  // namespace orvex::test
