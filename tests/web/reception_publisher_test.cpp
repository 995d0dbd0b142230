/*
 * Plays a reception and its reader against one ReceptionPublisher. The reception calls
 * BeginPicture, then PutRow and SetLine; the reader hands the same LiveRows to Update each time,
 * which brings in the rows changed since the last call. Status is polled for the version, state,
 * line and row count.
 */
#include "web/reception_publisher.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvex::web {
namespace {

TEST(ReceptionPublisherTest, AReaderCopiesOnlyTheRowsThatChanged) {
  ReceptionPublisher publisher;
  publisher.BeginPicture(4, "DWD");
  publisher.PutRow(0, std::vector<std::uint8_t>{1, 2, 3, 4});
  publisher.PutRow(1, std::vector<std::uint8_t>{5, 6});
  LiveRows rows;
  publisher.Update(rows);
  ASSERT_EQ(rows.rows.size(), 2u);
  // A row shorter than the width is filled up with 255; further down, six values are cut to four.
  EXPECT_EQ(rows.rows[1], (std::vector<std::uint8_t>{5, 6, 255, 255}));
  // A row the reader altered itself shows whether it is copied again.
  rows.rows[0][0] = 99;
  rows.rows[1][0] = 99;
  publisher.PutRow(1, std::vector<std::uint8_t>{7, 7, 7, 7, 7, 7});
  publisher.PutRow(2, std::vector<std::uint8_t>{8, 8, 8, 8});
  publisher.Update(rows);
  EXPECT_EQ(rows.rows[0][0], 99);
  EXPECT_EQ(rows.rows[1], (std::vector<std::uint8_t>{7, 7, 7, 7}));
  EXPECT_EQ(rows.rows[2], (std::vector<std::uint8_t>{8, 8, 8, 8}));
  // Rows past the end (not one past the last) are not taken.
  publisher.PutRow(9, std::vector<std::uint8_t>{0});
  EXPECT_EQ(publisher.Status().rows, 3u);
  publisher.BeginPicture(2, "NMF");
  publisher.Update(rows);
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_EQ(rows.width, 2u);
}

TEST(ReceptionPublisherTest, EveryChangeMovesTheVersion) {
  ReceptionPublisher publisher;
  std::uint64_t version = publisher.Status().version;
  // Compares with the version last seen and then stores the new one, so each call covers just the
  // step before it.
  auto moved = [&] {
    const std::uint64_t now = publisher.Status().version;
    const bool changed = now > version;
    version = now;
    return changed;
  };
  publisher.SetState(ReceptionState::kPhasing);
  EXPECT_TRUE(moved());
  publisher.BeginPicture(4, "");
  EXPECT_TRUE(moved());
  publisher.SetLine(1);
  EXPECT_TRUE(moved());
  publisher.PutRow(0, std::vector<std::uint8_t>{1});
  EXPECT_TRUE(moved());
  publisher.Saved("2025-10-25/074804Z.png");
  EXPECT_TRUE(moved());
  EXPECT_EQ(publisher.Status().state, ReceptionState::kSaved);
}

TEST(ReceptionPublisherTest, AReaderOnAnotherThreadSeesWholeRows) {
  ReceptionPublisher publisher;
  constexpr std::size_t kWidth = 64;
  constexpr std::size_t kRows = 2000;
  publisher.BeginPicture(kWidth, "");
  std::thread reception([&publisher] {
    for (std::size_t row = 0; row < kRows; ++row) {
      // Each pixel holds its row's number modulo 256 (row 300 holds 44), so a row copied
      // half-written would not match.
      publisher.PutRow(row, std::vector<std::uint8_t>(kWidth, static_cast<std::uint8_t>(row)));
      publisher.SetLine(static_cast<int>(row + 1));
    }
  });
  LiveRows rows;
  while (publisher.Status().line < static_cast<int>(kRows)) {
    publisher.Update(rows);
    for (std::size_t row = 0; row < rows.rows.size(); ++row)
      ASSERT_EQ(rows.rows[row], std::vector<std::uint8_t>(kWidth, static_cast<std::uint8_t>(row)));
  }
  reception.join();
  // The line can reach 2000 between the loop's last Update and its check, so one more Update
  // fetches the final rows.
  publisher.Update(rows);
  EXPECT_EQ(rows.rows.size(), kRows);
}

}  // namespace
}  // namespace orvex::web
