// The preferences dialog: the buffer path with its rule after acceptance,
// the saving and printer formats, on the record's bytes 26 to 109.
#include "app/preferences_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings_dialog_fixture.h"
#include "app/settings_slices.h"

namespace orvex::test {
namespace {

// Scripts keys and screen probes on a headless terminal, runs the modal dialog over a settings
// record, then compares the record. The script has to be complete before the run and must end in a
// key that closes the dialog, here Esc or Alt+K. Checks of the screen sit in Then probes, since
// the dialog is gone once the run returns.
constexpr tv::Point kDialog{15, 3};

class PreferencesDialogTest : public SettingsDialogTest {
 protected:
  void RunDialog() { Run(&ExecutePreferencesDialog); }
};

TEST_F(PreferencesDialogTest, OpensOnThePathLineWithTheRecordShown) {
  SetBufferPath(settings, "/srv/fax/");
  settings.SavingFormatIndex = 2;
  term.Then([&] {
    SaveScreen("preferences_dialog");
    EXPECT_EQ(Context(), 1100);
    EXPECT_EQ(TextAt(kDialog, {4, 3}, 9), "/srv/fax/");
    // One-row groups: the items side by side.
    EXPECT_TRUE(ShowsAt(kDialog, {3, 6}, " ( ) Figure  ( ) .GIF  (\x07) .TIF"));
    EXPECT_TRUE(ShowsAt(kDialog, {3, 9}, " (\x07) Normal  ( ) Inverted"));
    EXPECT_EQ(TextAt(kDialog, {2, 5}, 14), " Saving format");
  });
  term.Key(tv::kbEsc);
  RunDialog();
}

TEST_F(PreferencesDialogTest, AnAcceptedPathFollowsTheBufferPathRule) {
  const std::string full(kBufferPathMaxLength, 'a');
  struct Case {
    std::string typed;
    std::string stored;
  };
  // A slash is added after a letter, digit or dot, but not after a slash, colon or hyphen, nor to
  // an empty path. The full-length path has no room for one and stays as typed.
  for (const Case& c :
       {Case{"PICS", "PICS/"}, Case{"PICS/", "PICS/"}, Case{"", ""},
        Case{"/srv/fax.d", "/srv/fax.d/"}, Case{"pics.", "pics./"}, Case{"cam9", "cam9/"},
        Case{"C:", "C:"}, Case{"a-", "a-"}, Case{full, full}}) {
    SCOPED_TRACE(c.typed);
    tv::HeadlessTerminal path_term;
    tv::ScopedTerminal use(path_term);
    SettingsRecord record = DefaultSettings();
    // The old path gives the empty case its meaning: if Ctrl+Y did not clear the line, "old" would
    // be accepted and stored as "old/".
    SetBufferPath(record, "old");
    path_term.Key(tv::kbCtrlY);
    path_term.Type(c.typed);
    path_term.Key(tv::GetAltCode('k'));
    tv::test::TestApp app;
    EXPECT_EQ(ExecutePreferencesDialog(app, record), tv::cmOK);
    EXPECT_FALSE(path_term.ran_out());
    EXPECT_EQ(BufferPathText(record), c.stored);
    // Byte 0 holds the length, so "PICS" must leave 5 there, the added slash counted.
    EXPECT_EQ(record.BufferPath[0], c.stored.size());
  }
}

TEST_F(PreferencesDialogTest, CancelLeavesTheRecordAndItsPathAsTheyWere) {
  SetBufferPath(settings, "PICS");  // not normalised: the rule runs only on acceptance
  const SettingsRecord before = settings;
  term.Type("elsewhere");
  term.Key(tv::GetAltCode('s'));
  term.Key(tv::kbRight);
  term.Key(tv::kbEsc);
  RunDialog();
  EXPECT_EQ(result, tv::cmCancel);
  EXPECT_TRUE(SameRecord(before));
}

TEST_F(PreferencesDialogTest, TheFormatsReachTheirFieldsAndNothingElse) {
  const SettingsRecord before = settings;
  term.Key(tv::GetAltCode('s'));
  term.Key(tv::kbRight);  // .GIF
  term.Then([&] { EXPECT_EQ(Context(), 1102); });
  term.Key(tv::GetAltCode('p'));
  term.Key(tv::kbRight);  // Inverted
  term.Then([&] { EXPECT_EQ(Context(), 1105); });
  term.Key(tv::GetAltCode('k'));
  RunDialog();
  EXPECT_EQ(result, tv::cmOK);
  // Built from the record before the run, so a byte changed outside these two indexes fails the
  // comparison too.
  SettingsRecord expected = before;
  expected.SavingFormatIndex = 1;
  expected.PrinterFormatIndex = 1;
  EXPECT_TRUE(SameRecord(expected));
}

TEST_F(PreferencesDialogTest, ItsDataIsThePreferencesSlice) {
  EXPECT_EQ(MakePreferencesDialog()->DataSize(), kPreferencesSlice.size);
}

}  // namespace
}  // namespace orvex::test
