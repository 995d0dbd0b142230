/*
 * Checks the order in which GifInterlace hands out rows, first against short lists written out by
 * hand, then by rules that must hold at large heights.
 */
#include "files/gif_interlace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orvex {
namespace {

std::vector<int> Rows(std::uint16_t height) {
  GifInterlace interlace(height);
  std::vector<int> rows;
  GifStoredRow stored;
  while (interlace.Next(stored))
    rows.push_back(stored.row);
  return rows;
}

struct OrderCase {
  std::uint16_t height;
  std::vector<int> rows;
};

TEST(GifInterlace, FourPassesOverTheHeight) {
  // Height 10 gives 0, 8, then 4, then 2, 6, then the odd rows. Small heights leave passes empty:
  // height 3 has no row 4, so 2 follows 0 directly.
  const OrderCase cases[] = {
      {0, {}},
      {1, {0}},
      {2, {0, 1}},
      {3, {0, 2, 1}},
      {5, {0, 4, 2, 1, 3}},
      {8, {0, 4, 2, 6, 1, 3, 5, 7}},
      {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
      {17, {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}},
  };
  for (const OrderCase& c : cases)
    EXPECT_EQ(Rows(c.height), c.rows) << c.height;
}

TEST(GifInterlace, EveryRowComesOnceInItsPass) {
  // At 65535 the first pass ends at row 65528; another step of 8 is 65536, which no longer fits 16
  // bits.
  for (const std::uint16_t height :
       {std::uint16_t{790}, std::uint16_t{999}, std::uint16_t{65535}}) {
    GifInterlace interlace(height);
    std::vector<int> seen(height, 0);
    GifStoredRow stored;
    std::size_t pass = 0;
    int last_in_pass = -1;
    while (interlace.Next(stored)) {
      // Must stop the test here, as the row indexes `seen` next.
      ASSERT_LT(stored.row, height);
      ++seen[stored.row];
      ASSERT_GE(stored.pass, pass);
      if (stored.pass != pass) last_in_pass = -1;
      pass = stored.pass;
      // Downwards within a pass, and only the fourth is the last.
      EXPECT_GT(static_cast<int>(stored.row), last_in_pass);
      last_in_pass = stored.row;
      EXPECT_EQ(stored.last_pass, stored.pass == 3);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), height) << height;
    EXPECT_FALSE(interlace.Next(stored));
  }
}

}  // namespace
}  // namespace orvex
