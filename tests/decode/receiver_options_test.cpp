/*
 * Feeds lists of name and value pairs to ApplyReceiverOptions and checks what they leave in a
 * SettingsRecord. Choices end up as small indexes, while the frequencies and the clock are stored
 * as the numbers given. The returned Status tests true on success and is assigned inside the
 * assertion, so that its text can be printed when the call fails.
 */
#include "decode/receiver_options.h"

#include <gtest/gtest.h>

#include "decode/receiver_presets.h"

namespace orvex {
namespace {

SettingsRecord Blank() {
  SettingsRecord s{};
  return s;
}

TEST(ReceiverOptions, PresetIsAppliedBeforeTheSingleChoicesWhateverTheOrder) {
  SettingsRecord s = Blank();
  Status error;
  // The list names lpm first, so applying it in list order would let fax120 put the index back to
  // 1.
  ASSERT_TRUE((error = ApplyReceiverOptions({{"lpm", "240"}, {"preset", "fax120"}}, s)))
      << error.text;
  EXPECT_EQ(s.LinesPerMinuteIndex, 2);  // the explicit choice wins over the preset
  EXPECT_EQ(s.CompressionIndex, 1);
  EXPECT_EQ(s.StopToneIndex, 2);
  EXPECT_EQ(s.PhasingIndex, 2);
}

TEST(ReceiverOptions, PresetTableMatchesTheDialog) {
  struct Row {
    const char* name;
    std::uint16_t lpm, compression, x, y, palette, start, stop, phasing;
  };
  // The numbers are indexes into the choices, not the values themselves: 240 lines per minute is
  // 2.
  const Row rows[] = {
      {"fax120", 1, 1, 0, 0, 0, 1, 2, 2}, {"fax240", 2, 1, 0, 0, 0, 1, 2, 2},
      {"chart", 1, 2, 0, 0, 1, 1, 1, 2},  {"meteosat", 2, 0, 1, 1, 0, 1, 1, 1},
      {"polar", 1, 2, 0, 0, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SettingsRecord s = Blank();
    // Starts at 1 so that the 0 expected below proves the preset wrote the field.
    s.DutyCycleIndex = 1;
    Status error;
    ASSERT_TRUE((error = ApplyReceiverOptions({{"preset", row.name}}, s))) << row.name;
    EXPECT_EQ(s.LinesPerMinuteIndex, row.lpm) << row.name;
    EXPECT_EQ(s.CompressionIndex, row.compression) << row.name;
    EXPECT_EQ(s.DutyCycleIndex, 0) << row.name;
    EXPECT_EQ(s.XAxesIndex, row.x) << row.name;
    EXPECT_EQ(s.YAxesIndex, row.y) << row.name;
    EXPECT_EQ(s.PaletteIndex, row.palette) << row.name;
    EXPECT_EQ(s.StartToneIndex, row.start) << row.name;
    EXPECT_EQ(s.StopToneIndex, row.stop) << row.name;
    EXPECT_EQ(s.PhasingIndex, row.phasing) << row.name;
  }
}

TEST(ReceiverOptions, EveryChoiceAndNumber) {
  SettingsRecord s = Blank();
  Status error;
  ASSERT_TRUE((error = ApplyReceiverOptions({{"compression", "5:12"},
                                             {"duty", "50"},
                                             {"x", "right-left"},
                                             {"y", "down-up"},
                                             {"start-tone", "off"},
                                             {"stop-tone", "450"},
                                             {"phasing", "black"},
                                             {"black", "1470"},
                                             {"white", "2265"},
                                             {"clock", "1193182"}},
                                            s)))
      << error.text;
  EXPECT_EQ(s.CompressionIndex, 2);
  EXPECT_EQ(s.DutyCycleIndex, 1);
  EXPECT_EQ(s.XAxesIndex, 1);
  EXPECT_EQ(s.YAxesIndex, 1);
  EXPECT_EQ(s.StartToneIndex, 0);
  EXPECT_EQ(s.StopToneIndex, 1);
  EXPECT_EQ(s.PhasingIndex, 1);
  EXPECT_EQ(s.BlackFrequency, 1470);
  EXPECT_EQ(s.WhiteFrequency, 2265);
  EXPECT_EQ(s.InternalClock, 1193182);
}

TEST(ReceiverOptions, BadValuesNameTheOption) {
  // 70000 does not fit in 16 bits, 15x has a letter after its digits, and 1000000 is well formed
  // but refused as a clock.
  const OptionList bad[] = {{{"lpm", "90"}},        {{"preset", "weather"}}, {{"black", "0"}},
                            {{"white", "70000"}},   {{"black", "15x"}},      {{"clock", "1000000"}},
                            {{"stop-tone", "300"}}, {{"duty", ""}}};
  for (const OptionList& options : bad) {
    SettingsRecord s = Blank();
    Status error;
    EXPECT_FALSE((error = ApplyReceiverOptions(options, s))) << options[0].first;
    // Each list holds one option, so the message must carry that name with its dashes, such as
    // --lpm.
    EXPECT_NE(error.text.find("--" + options[0].first), std::string::npos) << error.text;
  }
}

}  // namespace
}  // namespace orvex
