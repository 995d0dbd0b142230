// The clock line on its own: its data is a 32-bit number shown
// right-aligned, and only a well-formed number between 1000000 and 1500000
// (both excluded) may end a dialog.
#include "app/dialogs/clock_frequency_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>

namespace orvex {
namespace {

// Copies the number in the machine's own byte order; Number is the inverse.
std::array<std::byte, 4> Bytes(std::int32_t value) {
  std::array<std::byte, 4> bytes{};
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

std::int32_t Number(const std::array<std::byte, 4>& bytes) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

TEST(ClockFrequencyLine, ItsDataIsFourBytesShownRightAlignedInSevenCharacters) {
  ClockFrequencyLine line(tv::Rect(3, 9, 47, 10));
  EXPECT_EQ(line.DataSize(), 4u);
  EXPECT_EQ(line.max_len, 7);
  struct Case {
    std::int32_t value;
    const char* text;
  };
  // Shorter numbers are padded on the left to seven characters: -5 takes two, so five spaces come
  // before it.
  for (const Case& c : {Case{1193180, "1193180"}, Case{0, "      0"}, Case{-5, "     -5"},
                        Case{1000001, "1000001"}}) {
    line.SetData(Bytes(c.value));
    EXPECT_EQ(line.data, c.text);
    // 12345 is none of the cases, so a GetData that wrote nothing would fail the check below.
    std::array<std::byte, 4> back = Bytes(12345);
    line.GetData(back);
    EXPECT_EQ(Number(back), c.value) << c.text;
  }
}

TEST(ClockFrequencyLine, ANumberWiderThanTheLineIsShownWholeAndCannotBeAccepted) {
  ClockFrequencyLine line(tv::Rect(3, 9, 47, 10));
  // These take 8 and 11 characters, more than max_len. They must not be cut, or GetData would
  // return a different number from the one set.
  for (const std::int32_t value : {12345678, std::numeric_limits<std::int32_t>::min()}) {
    line.SetData(Bytes(value));
    EXPECT_EQ(line.data, std::to_string(value));
    EXPECT_FALSE(line.Valid(tv::cmOK)) << value;
    std::array<std::byte, 4> back = Bytes(0);
    line.GetData(back);
    EXPECT_EQ(Number(back), value);
  }
}

TEST(ClockFrequencyLine, OnlyAWellFormedNumberInsideTheRangeIsValid) {
  ClockFrequencyLine line(tv::Rect(3, 9, 47, 10));
  struct Case {
    const char* text;
    bool valid;
  };
  // Leading spaces must pass because SetData itself pads with them, while a trailing or inner
  // space makes the text malformed. 1000001 and 1499999 are the outermost values accepted.
  for (const Case& c : {Case{"1193180", true}, Case{"1000001", true}, Case{"1499999", true},
                        Case{"   1193585", true}, Case{"+1193180", true}, Case{"1000000", false},
                        Case{"1500000", false}, Case{"0", false}, Case{"", false},
                        Case{"       ", false}, Case{"-1193180", false}, Case{"11931x0", false},
                        Case{"1193180 ", false}, Case{"+", false}, Case{"1 193180", false}}) {
    // The text is set directly, as typing could leave it, since SetData could only produce
    // well-formed numbers.
    line.data = c.text;
    EXPECT_EQ(line.Valid(tv::cmOK), c.valid) << '"' << c.text << '"';
    // Built and inserted, any text will do.
    EXPECT_TRUE(line.Valid(tv::cmValid)) << '"' << c.text << '"';
  }
}

TEST(ClockFrequencyLine, TextThatIsNoNumberLeavesTheFieldAsItWas) {
  ClockFrequencyLine line(tv::Rect(3, 9, 47, 10));
  // The text starts with digits, so a parser that stopped at the first bad character would wrongly
  // store 12.
  line.data = "12a";
  std::array<std::byte, 4> field = Bytes(1193180);
  line.GetData(field);
  EXPECT_EQ(Number(field), 1193180);
}

// Parsing checks only the form and the 32-bit width. The clock's range is left to Valid, so 42 is
// read here although it lies far below 1000000.
TEST(ParseClockFrequency, ReadsThirtyTwoBitNumbersAndRefusesWiderOnes) {
  EXPECT_EQ(ParseClockFrequency("2147483647"), 2147483647);
  EXPECT_EQ(ParseClockFrequency("-2147483648"), std::numeric_limits<std::int32_t>::min());
  // One above the largest 32-bit value; the next text is too wide even for 64 bits.
  EXPECT_EQ(ParseClockFrequency("2147483648"), std::nullopt);
  EXPECT_EQ(ParseClockFrequency("99999999999999999999"), std::nullopt);
  EXPECT_EQ(ParseClockFrequency("  42"), 42);
}

}  // namespace
}  // namespace orvex
