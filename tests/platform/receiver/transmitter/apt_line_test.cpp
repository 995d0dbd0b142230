#include "platform/receiver/transmitter/apt_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::receiver {
namespace {

// Words from..to of a line as '#' (white), '.' (black) or '+' (between).
std::string Words(const std::vector<std::uint8_t>& row, std::size_t line, std::size_t from,
                  std::size_t to) {
  std::string s;
  for (std::size_t w = from; w < to; ++w) {
    const double v = AptWordValue(row, line, w);
    s += v == 1 ? '#' : v == 0 ? '.' : '+';
  }
  return s;
}

TEST(AptLineTest, SyncBurstsSpacesAndPictures) {
  const std::vector<std::uint8_t> row(100, 15);  // a white picture
  // Sync A: four black words, seven cycles of 2 white and 2 black, black.
  EXPECT_EQ(Words(row, 0, 0, 39), "....##..##..##..##..##..##..##.........");
  // Sync B: four black words, seven pulses of 3 white and 2 black.
  EXPECT_EQ(Words(row, 0, 1040, 1079), "....###..###..###..###..###..###..###..");
  EXPECT_EQ(Words(row, 0, 39, 86), std::string(47, '.'));       // space A
  EXPECT_EQ(Words(row, 0, 1079, 1126), std::string(47, '#'));   // space B
  EXPECT_EQ(Words(row, 0, 86, 995), std::string(909, '#'));     // channel A
  EXPECT_EQ(Words(row, 0, 1126, 2035), std::string(909, '#'));  // channel B
}

TEST(AptLineTest, ThePictureRowSpreadsOverEachChannel) {
  std::vector<std::uint8_t> row(4, 0);
  row[1] = 15;
  row[2] = 5;
  // 909 words for 4 columns: column c on words 86 + 909 c / 4 ...
  EXPECT_EQ(AptWordValue(row, 0, 86), 0);
  EXPECT_EQ(AptWordValue(row, 0, 86 + 228), 1);
  EXPECT_DOUBLE_EQ(AptWordValue(row, 0, 86 + 455), 5.0 / 15);
  EXPECT_EQ(AptWordValue(row, 0, 1126 + 228), 1);
}

TEST(AptLineTest, TelemetryWedgesChangeEveryEightLines) {
  const std::vector<std::uint8_t> row(8, 7);
  const double wedge_of_line[][2] = {{0, 1.0 / 8}, {7, 1.0 / 8}, {8, 2.0 / 8}, {63, 1},
                                     {64, 0},      {72, 0.5},    {127, 0.5},   {128, 1.0 / 8}};
  for (const auto& [line, value] : wedge_of_line) {
    SCOPED_TRACE(line);
    EXPECT_DOUBLE_EQ(AptWordValue(row, static_cast<std::size_t>(line), 1000), value);
    EXPECT_DOUBLE_EQ(AptWordValue(row, static_cast<std::size_t>(line), 2079), value);
  }
}

}  // namespace
}  // namespace orvex::receiver
