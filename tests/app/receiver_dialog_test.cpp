// The receiver dialog: its nine groups on the record's bytes 8 to 25, the
// focus resting on the first preset, and the five presets, which set all
// nine groups on screen and reach the record only when it is accepted.
#include "app/receiver_dialog.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/receiver_presets.h"
#include "app/settings_dialog_fixture.h"
#include "app/settings_slices.h"

namespace orvex::test {
namespace {

constexpr tv::Point kDialog{4, 2};

// A group's place in the dialog and its items, in the order of the fields.
struct Group {
  tv::Point at;
  std::vector<std::string> items;
};
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {{3, 3}, {"60", "120", "240"}},        {{21, 3}, {"1:1", "3:4", "5:12"}},
      {{39, 3}, {"unknown", "50%"}},         {{3, 8}, {"Left-right", "Right-left"}},
      {{21, 8}, {"Up-down", "Down-up"}},     {{39, 8}, {"Color", "b/w"}},
      {{3, 12}, {"Disabled", "300 Hz"}},     {{21, 12}, {"Disabled", "450 Hz", "200 Hz"}},
      {{39, 12}, {"None", "Black", "White"}}};
  return groups;
}

// The nine choices of a record, in field order.
std::vector<std::uint16_t> Choices(const SettingsRecord& s) {
  return {s.LinesPerMinuteIndex, s.CompressionIndex, s.DutyCycleIndex, s.XAxesIndex,  s.YAxesIndex,
          s.PaletteIndex,        s.StartToneIndex,   s.StopToneIndex,  s.PhasingIndex};
}
std::vector<std::uint16_t> Choices(const ReceiverPreset& p) {
  return {p.LinesPerMinuteIndex, p.CompressionIndex, p.DutyCycleIndex, p.XAxesIndex,  p.YAxesIndex,
          p.PaletteIndex,        p.StartToneIndex,   p.StopToneIndex,  p.PhasingIndex};
}

// Every field one away from its default, so that a preset changes each.
SettingsRecord Unusual() {
  SettingsRecord s = DefaultSettings();
  s.LinesPerMinuteIndex = 0;
  s.CompressionIndex = 2;
  s.DutyCycleIndex = 1;
  s.XAxesIndex = 0;
  s.YAxesIndex = 0;
  s.PaletteIndex = 1;
  s.StartToneIndex = 0;
  s.StopToneIndex = 0;
  s.PhasingIndex = 0;
  return s;
}

// The preset buttons' hot keys, in the table's order.
constexpr char kPresetKeys[] = {'1', '2', 't', 'm', 'p'};

class ReceiverDialogTest : public SettingsDialogTest {
 protected:
  void RunDialog() { Run(&ExecuteReceiverDialog); }
  bool DialogOpen() const { return ScreenHas("Set receiver"); }
  // Whether the screen shows exactly `choices` chosen, group by group.
  void ExpectShown(const std::vector<std::uint16_t>& choices) const {
    for (std::size_t g = 0; g < Groups().size(); ++g) {
      const Group& group = Groups()[g];
      for (std::size_t i = 0; i < group.items.size(); ++i)
        EXPECT_EQ(ShowsChosen(kDialog, group.at, static_cast<int>(i), group.items[i]),
                  i == choices[g])
            << "group " << g << " item " << group.items[i];
    }
  }
};

TEST_F(ReceiverDialogTest, OpensWithTheRecordShownAndTheFocusOnFax120) {
  settings = Unusual();
  term.Then([&] {
    SaveScreen("receiver_dialog");
    ExpectShown(Choices(settings));
    EXPECT_EQ(Context(), 1092);
    EXPECT_EQ(TextAt(kDialog, {2, 2}, 16), " Line per Minute");
  });
  term.Key(tv::kbEsc);
  RunDialog();
}

TEST_F(ReceiverDialogTest, MeteoSatSetsTheNineGroupsAndCancelLeavesTheRecordByteForByte) {
  const SettingsRecord before = settings;
  term.Key(tv::GetAltCode('m'));
  term.Then([&] {
    SaveScreen("receiver_dialog_meteosat");
    // 240, 1:1, unknown, Right-left, Down-up, Color, 300 Hz, 450 Hz, Black.
    ExpectShown({2, 0, 0, 1, 1, 0, 1, 1, 1});
    EXPECT_EQ(Context(), 1095);  // the focus on the button pressed
    EXPECT_TRUE(SameRecord(before));
  });
  term.Key(tv::kbEsc);
  RunDialog();
  EXPECT_EQ(result, tv::cmCancel);
  EXPECT_TRUE(SameRecord(before));
}

TEST_F(ReceiverDialogTest, EachPresetAcceptedGivesItsRowOfTheTableAndNothingElse) {
  for (std::size_t p = 0; p < kReceiverPresets.size(); ++p) {
    SCOPED_TRACE(std::string(kReceiverPresets[p].name));
    tv::HeadlessTerminal preset_term;
    tv::ScopedTerminal use(preset_term);
    SettingsRecord record = Unusual();
    SettingsRecord expected = record;
    ApplyReceiverPreset(kReceiverPresets[p], expected);
    // From the stop-tone group, so the preset's hot key is pressed from
    // elsewhere and the focus must move to its button.
    preset_term.Key(tv::GetAltCode('o'));
    preset_term.Key(tv::GetAltCode(kPresetKeys[p]));
    preset_term.Then([&] { EXPECT_EQ(preset_term.Find("Set receiver").y, 3); });
    preset_term.Key(tv::GetAltCode('k'));
    tv::test::TestApp app;
    EXPECT_EQ(ExecuteReceiverDialog(app, record), tv::cmOK);
    EXPECT_EQ(Choices(record), Choices(kReceiverPresets[p]));
    EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
  }
}

TEST_F(ReceiverDialogTest, PolarDisablesStartToneStopToneAndPhasing) {
  term.Key(tv::GetAltCode('p'));
  term.Then([&] {
    EXPECT_TRUE(ShowsChosen(kDialog, {3, 12}, 0, "Disabled"));
    EXPECT_TRUE(ShowsChosen(kDialog, {21, 12}, 0, "Disabled"));
    EXPECT_TRUE(ShowsChosen(kDialog, {39, 12}, 0, "None"));
    EXPECT_EQ(Context(), 1096);
  });
  term.Key(tv::kbTab);  // " Ok"
  term.Key(tv::kbEnter);
  RunDialog();
  EXPECT_EQ(result, tv::cmOK);
  EXPECT_EQ(Value(settings.StartToneIndex), 0);
  EXPECT_EQ(Value(settings.StopToneIndex), 0);
  EXPECT_EQ(Value(settings.PhasingIndex), 0);
}

TEST_F(ReceiverDialogTest, MovingInTheStopToneGroupGivesEachItemsContext) {
  term.Key(tv::GetAltCode('o'));
  term.Then([&] { EXPECT_EQ(Context(), 1087); });  // the default, 450 Hz
  term.Key(tv::kbDown);
  term.Then([&] { EXPECT_EQ(Context(), 1088); });
  term.Key(tv::kbUp);
  term.Key(tv::kbUp);
  term.Then([&] { EXPECT_EQ(Context(), 1086); });
  term.Key(tv::kbEnter);  // no default button: still open
  term.Then([&] { EXPECT_TRUE(DialogOpen()); });
  term.Key(tv::kbEsc);
  RunDialog();
  EXPECT_EQ(result, tv::cmCancel);
  EXPECT_EQ(Value(settings.StopToneIndex), 1);
}

TEST_F(ReceiverDialogTest, AltKAcceptsTheGroupsChangedByHand) {
  term.Key(tv::GetAltCode('l'));
  term.Key(tv::kbUp);  // 120
  term.Key(tv::GetAltCode('d'));
  term.Key(tv::kbDown);  // 50%
  term.Key(tv::GetAltCode('k'));
  RunDialog();
  EXPECT_EQ(result, tv::cmOK);
  SettingsRecord expected = DefaultSettings();
  expected.LinesPerMinuteIndex = 1;
  expected.DutyCycleIndex = 1;
  EXPECT_TRUE(SameRecord(expected));
}

TEST_F(ReceiverDialogTest, ItsDataIsTheReceiverSlice) {
  ReceiverDialog dialog;
  EXPECT_EQ(dialog.DataSize(), kReceiverSlice.size);
}

}  // namespace
}  // namespace orvex::test
