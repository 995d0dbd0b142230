// The preferences dialog: the buffer path with its rule after acceptance,
// the saving and printer formats, on the record's bytes 26 to 109.
#include "app/dialogs/preferences_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/settings_dialog_fixture.h"
#include "app/dialogs/settings_slices.h"

namespace orvex::test {
namespace {

// The keys and checks of each test are queued after Open and played by Run, after which the record
// is compared. Accepting with Alt-K writes path and formats to the record and applies the path
// rule; Esc writes nothing. Positions given with this corner are relative to the dialog.
constexpr tv::Point kDialog{15, 3};

class PreferencesDialogTest : public SettingsDialogTest {
 protected:
  // Hides the base class's Open, so a test that brings its own record has to call that one by its
  // qualified name.
  void Open() { SettingsDialogTest::Open(&ExecutePreferencesDialog); }
};

TEST_F(PreferencesDialogTest, OpensOnThePathLineWithTheRecordShown) {
  SetBufferPath(settings, "/srv/fax/");
  settings.SavingFormatIndex = 2;
  Open();
  term.Then([&] {
    SaveScreen("preferences_dialog");
    EXPECT_EQ(Hint(), "The directory that store buffer");
    EXPECT_TRUE(ShowsAt(kDialog, {4, 3}, "/srv/fax/"));
    // One-row groups: the items side by side.
    EXPECT_TRUE(ShowsAt(kDialog, {3, 6}, " ( ) Figure  ( ) .GIF  (\x07) .TIF"));
    EXPECT_TRUE(ShowsAt(kDialog, {3, 9}, " (\x07) Normal  ( ) Inverted"));
    EXPECT_TRUE(ShowsAt(kDialog, {2, 5}, " Saving format"));
  });
  term.Key(tv::kbEsc);
  Run();
}

TEST_F(PreferencesDialogTest, AnAcceptedPathFollowsTheBufferPathRule) {
  // A path of the greatest length has no room for a slash and is stored as typed. Any other path
  // gets one unless it is empty or already ends in one: "pics." becomes "pics./".
  const std::string full(kBufferPathMaxLength, 'a');
  struct Case {
    std::string typed;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"PICS", "PICS/"},   {"PICS/", "PICS/"}, {"", ""},      {"/srv/fax.d", "/srv/fax.d/"},
      {"pics.", "pics./"}, {"cam9", "cam9/"},  {"C:", "C:/"}, {"a-", "a-/"},
      {"fax_", "fax_/"},   {full, full}};
  // Sized once, before the loop: the queued dialogs write into these elements during Run, so the
  // vector must not grow in between.
  std::vector<SettingsRecord> records(cases.size(), DefaultSettings());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A path to be replaced, so that the empty case shows the line was really cleared and stored.
    SetBufferPath(records[i], "old");
    SettingsDialogTest::Open(&ExecutePreferencesDialog, records[i]);
    term.Key(tv::kbCtrlY);
    term.Type(cases[i].typed);
    term.Key(tv::GetAltCode('k'));
  }
  Run();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].typed);
    EXPECT_EQ(BufferPathText(records[i]), cases[i].stored);
    // The first byte holds the length, added slash included: 5 for "PICS".
    EXPECT_EQ(records[i].BufferPath[0], cases[i].stored.size());
  }
}

TEST_F(PreferencesDialogTest, CancelLeavesTheRecordAndItsPathAsTheyWere) {
  SetBufferPath(settings, "PICS");  // not normalised: the rule runs only on acceptance
  const SettingsRecord before = settings;
  Open();
  // Both the path and the saving format are changed before Esc, so either one leaking into the
  // record would show.
  term.Type("elsewhere");
  term.Key(tv::GetAltCode('s'));
  term.Key(tv::kbRight);
  term.Key(tv::kbEsc);
  Run();
  EXPECT_EQ(result, tv::cmCancel);
  EXPECT_TRUE(SameRecord(settings, before));
}

// The default path is accepted along with the formats, so the whole-record comparison also
// requires the path rule to leave it unchanged.
TEST_F(PreferencesDialogTest, TheFormatsReachTheirFieldsAndNothingElse) {
  SettingsRecord expected = settings;
  expected.SavingFormatIndex = 1;
  expected.PrinterFormatIndex = 1;
  Open();
  term.Key(tv::GetAltCode('s'));
  term.Key(tv::kbRight);  // .GIF
  term.Then([&] { EXPECT_EQ(Hint(), "Save image as GIF"); });
  term.Key(tv::GetAltCode('p'));
  term.Key(tv::kbRight);  // Inverted
  term.Then([&] { EXPECT_EQ(Hint(), "Print inverted image"); });
  term.Key(tv::GetAltCode('k'));
  Run();
  EXPECT_EQ(result, tv::cmOK);
  EXPECT_TRUE(SameRecord(settings, expected));
}

TEST(PreferencesDialog, ItsDataIsThePreferencesSlice) {
  EXPECT_EQ(MakePreferencesDialog()->DataSize(), kPreferencesSlice.size);
}

}  // namespace
}  // namespace orvex::test
