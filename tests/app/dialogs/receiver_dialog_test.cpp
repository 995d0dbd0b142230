// The receiver dialog: its nine groups on the record's bytes 8 to 25, the
// focus resting on the first preset, and the five presets, which set all
// nine groups on screen and reach the record only when it is accepted.
#include "app/dialogs/receiver_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/dialogs/settings_dialog_fixture.h"
#include "app/dialogs/settings_slices.h"
#include "decode/receiver_presets.h"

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

class ReceiverDialogTest : public SettingsDialogTest {
 protected:
  void Open() { SettingsDialogTest::Open(&ExecuteReceiverDialog); }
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
  Open();
  term.Then([&] {
    SaveScreen("receiver_dialog");
    ExpectShown(Choices(settings));
    EXPECT_EQ(Context(), 1092);
    EXPECT_EQ(Hint(), "Set receiver to FAX 120 lpm");
    EXPECT_EQ(TextAt(kDialog, {2, 2}, 16), " Line per Minute");
  });
  term.Key(tv::kbEsc);
  Run();
}

TEST_F(ReceiverDialogTest, MeteoSatSetsTheNineGroupsAndCancelLeavesTheRecordByteForByte) {
  const SettingsRecord before = settings;
  Open();
  term.Key(tv::GetAltCode('m'));
  term.Then([&] {
    SaveScreen("receiver_dialog_meteosat");
    // 240, 1:1, unknown, Right-left, Down-up, Color, 300 Hz, 450 Hz, Black.
    ExpectShown({2, 0, 0, 1, 1, 0, 1, 1, 1});
    // The focus on the button pressed.
    EXPECT_EQ(Hint(), "Set receiver to ESA Meteosat");
    EXPECT_TRUE(SameRecord(settings, before));
  });
  term.Key(tv::kbEsc);
  Run();
  EXPECT_EQ(result, tv::cmCancel);
  EXPECT_TRUE(SameRecord(settings, before));
}

TEST_F(ReceiverDialogTest, EachPresetAcceptedGivesItsRowOfTheTableAndNothingElse) {
  constexpr std::size_t kPresets = kReceiverPresets.size();
  std::array<SettingsRecord, kPresets> records;
  records.fill(Unusual());
  // The preset buttons' hot keys and hints, in the table's order.
  constexpr char kKeys[kPresets] = {'1', '2', 't', 'm', 'p'};
  constexpr std::string_view kHints[kPresets] = {
      "Set receiver to FAX 120 lpm", "Set receiver to FAX 240 lpm",
      "Set receiver to meteorological chart", "Set receiver to ESA Meteosat",
      "Set receiver to Polar satellite"};
  for (std::size_t p = 0; p < kPresets; ++p) {
    SettingsDialogTest::Open(&ExecuteReceiverDialog, records[p]);
    // From the stop-tone group, so that the focus has to move to the
    // preset's button.
    term.Key(tv::GetAltCode('o'));
    term.Key(tv::GetAltCode(kKeys[p]));
    term.Then([&, p] {
      ExpectShown(Choices(kReceiverPresets[p]));
      EXPECT_EQ(Hint(), kHints[p]);
    });
    term.Key(tv::GetAltCode('k'));
  }
  Run();
  for (std::size_t p = 0; p < kPresets; ++p) {
    SCOPED_TRACE(std::string(kReceiverPresets[p].name));
    SettingsRecord expected = Unusual();
    ApplyReceiverPreset(kReceiverPresets[p], expected);
    EXPECT_EQ(Choices(records[p]), Choices(kReceiverPresets[p]));
    EXPECT_TRUE(SameRecord(records[p], expected));
  }
}

TEST_F(ReceiverDialogTest, PolarDisablesStartToneStopToneAndPhasing) {
  Open();
  term.Key(tv::GetAltCode('p'));
  term.Then([&] {
    EXPECT_TRUE(ShowsChosen(kDialog, {3, 12}, 0, "Disabled"));
    EXPECT_TRUE(ShowsChosen(kDialog, {21, 12}, 0, "Disabled"));
    EXPECT_TRUE(ShowsChosen(kDialog, {39, 12}, 0, "None"));
  });
  term.Key(tv::kbTab);  // " Ok"
  term.Key(tv::kbEnter);
  Run();
  EXPECT_EQ(result, tv::cmOK);
  EXPECT_EQ(Value(settings.StartToneIndex), 0);
  EXPECT_EQ(Value(settings.StopToneIndex), 0);
  EXPECT_EQ(Value(settings.PhasingIndex), 0);
}

TEST_F(ReceiverDialogTest, MovingInTheStopToneGroupShowsEachItemsHint) {
  Open();
  term.Key(tv::GetAltCode('o'));
  term.Then([&] { EXPECT_EQ(Hint(), "Enable stop tone detection (450 Hz)"); });  // the default
  term.Key(tv::kbDown);
  term.Then([&] { EXPECT_EQ(Hint(), "Enable stop tone detection (200 Hz)"); });
  term.Key(tv::kbUp);
  term.Key(tv::kbUp);
  term.Then([&] { EXPECT_EQ(Hint(), "Disable stop tone detection"); });
  term.Key(tv::kbEnter);  // no default button: still open
  term.Then([&] { EXPECT_TRUE(DialogOpen()); });
  term.Key(tv::kbEsc);
  Run();
  EXPECT_EQ(result, tv::cmCancel);
  EXPECT_EQ(Value(settings.StopToneIndex), 1);
}

TEST_F(ReceiverDialogTest, AltKAcceptsTheGroupsChangedByHand) {
  Open();
  term.Key(tv::GetAltCode('l'));
  term.Key(tv::kbUp);  // 120
  term.Key(tv::GetAltCode('d'));
  term.Key(tv::kbDown);  // 50%
  term.Key(tv::GetAltCode('k'));
  Run();
  EXPECT_EQ(result, tv::cmOK);
  SettingsRecord expected = DefaultSettings();
  expected.LinesPerMinuteIndex = 1;
  expected.DutyCycleIndex = 1;
  EXPECT_TRUE(SameRecord(settings, expected));
}

// Auto is the station's choice beside the record: its button turns it on
// and says so beside OK, another preset turns it off, and only an accepted
// dialog keeps what was chosen. The nine groups stay as they were.
TEST_F(ReceiverDialogTest, AutoIsChosenBesideTheRecordAndAnotherPresetTurnsItOff) {
  const SettingsRecord before = settings;
  bool receiver_auto = false;
  auto open = [&] {
    RunAsCommand([&] { result = ExecuteReceiverSettings(app(), settings, receiver_auto); });
  };
  open();
  term.Key(tv::GetAltCode('u'));
  term.Then([&] {
    SaveScreen("receiver_dialog_auto");
    EXPECT_TRUE(ShowsAt(kDialog, {3, 16}, "Auto: settles")) << ScreenText();
    EXPECT_EQ(Hint(), "Set receiver to auto, from the signal");
    ExpectShown(Choices(before));
  });
  term.Key(tv::GetAltCode('k'));
  term.Then([&] { EXPECT_TRUE(receiver_auto); });
  open();
  term.Then([&] { EXPECT_TRUE(ShowsAt(kDialog, {3, 16}, "Auto: settles")) << ScreenText(); });
  term.Key(tv::GetAltCode('2'));  // FAX 240
  term.Then([&] { EXPECT_FALSE(ShowsAt(kDialog, {3, 16}, "Auto: settles")) << ScreenText(); });
  term.Key(tv::kbEsc);  // cancelled: auto stays on
  term.Then([&] { EXPECT_TRUE(receiver_auto); });
  open();
  term.Key(tv::GetAltCode('1'));  // FAX 120, accepted: auto off
  term.Key(tv::GetAltCode('k'));
  Run();
  EXPECT_FALSE(receiver_auto);
  SettingsRecord expected = before;
  ApplyReceiverPreset(*FindReceiverPreset("fax120"), expected);
  EXPECT_TRUE(SameRecord(settings, expected));
}

TEST(ReceiverDialog, ItsDataIsTheReceiverSlice) {
  ReceiverDialog dialog;
  EXPECT_EQ(dialog.DataSize(), kReceiverSlice.size);
}

}  // namespace
}  // namespace orvex::test
