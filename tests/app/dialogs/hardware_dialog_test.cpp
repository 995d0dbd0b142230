// The hardware dialog: what it shows, what reaches the record's bytes 0 to
// 7, and the clock line that keeps it open until the clock is plausible.
#include "app/dialogs/hardware_dialog.h"

#include <gtest/gtest.h>

#include "app/dialogs/settings_dialog_fixture.h"
#include "app/dialogs/settings_slices.h"
#include "platform/tv/button.h"

namespace orvex::test {
namespace {

// These tests script the operator: Open queues running the dialog, Key and Type queue keystrokes,
// and Then queues a check made at that point of the script. Nothing happens until Run plays the
// queue, so expectations on the screen belong inside Then, while those on result and on the final
// record come after Run. The group positions below count from the dialog's own corner, given here,
// and not from the screen's.
constexpr tv::Point kDialog{15, 2};
constexpr tv::Point kPortGroup{3, 3};
constexpr tv::Point kPrinterGroup{3, 6};
// The clock's text starts in the line's second column.
constexpr tv::Point kClockText{4, 9};

class HardwareDialogTest : public SettingsDialogTest {
 protected:
  // Hides the base class's Open, hence the qualified call; the dialog works on the fixture's
  // settings.
  void Open() { SettingsDialogTest::Open(&ExecuteHardwareDialog); }
  bool DialogOpen() const { return ScreenHas("Set hardware"); }
};

TEST_F(HardwareDialogTest, DefaultsShowCom1Epson9AndTheClockWithTheFocusOnThePort) {
  Open();
  term.Then([&] {
    SaveScreen("hardware_dialog");
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(ShowsChosen(kDialog, kPortGroup, 0, "COM1"));
    EXPECT_TRUE(ShowsChosen(kDialog, kPrinterGroup, 0, "EPSON 9"));
    EXPECT_EQ(TextAt(kDialog, kClockText, 7), "1193180");
    EXPECT_EQ(TextAt(kDialog, {2, 2}, 12), " Serial Port");
    EXPECT_EQ(TextAt(kDialog, {2, 8}, 15), " Internal Clock");
    EXPECT_EQ(Hint(), "Hardware connected to COM1");
    EXPECT_EQ(StatusRow().substr(0, 12), " ESC Cancel ");
  });
  // From here the keys really change choices, to COM2 and EPSON 24, so the Esc at the end has
  // something to discard.
  term.Key(tv::kbRight);
  term.Then([&] { EXPECT_EQ(Hint(), "Hardware connected to COM2"); });
  term.Key(tv::GetAltCode('p'));
  term.Then([&] { EXPECT_EQ(Hint(), "Set printer EPSON 9 dot"); });
  term.Key(tv::kbRight);
  term.Then([&] { EXPECT_EQ(Hint(), "Set printer EPSON 24 dot"); });
  term.Key(tv::GetAltCode('c'));
  term.Then([&] { EXPECT_EQ(Hint(), "Set internal clock frequency"); });
  term.Key(tv::kbTab);
  term.Then([&] {
    EXPECT_EQ(Context(), 1500);
    EXPECT_EQ(Hint(), "Accept the setting in this box");
    EXPECT_EQ(StatusRow().substr(0, 5), " \x11\xC4\xD9 ");  // the Enter key
  });
  term.Key(tv::kbTab);
  term.Then([&] {
    EXPECT_EQ(Context(), 1501);
    EXPECT_EQ(Hint(), "Close the box without making changes");
  });
  term.Key(tv::kbEsc);
  Run();
  EXPECT_EQ(result, tv::cmCancel);
  EXPECT_TRUE(SameRecord(settings, DefaultSettings()));
}

// The expected record is copied before the dialog runs and differs in three fields only; comparing
// whole records catches a stray write anywhere else.
TEST_F(HardwareDialogTest, AcceptedChoicesReachTheirFieldsAndNothingElse) {
  settings.LinesPerMinuteIndex = 0;  // the first byte after the slice
  SettingsRecord expected = settings;
  expected.SerialPortIndex = 1;
  expected.PrinterIndex = 1;
  // Differs from the default 1193180 yet lies within the accepted range; otherwise Alt-K would
  // leave the dialog open.
  expected.InternalClock = 1193585;
  Open();
  term.Key(tv::kbRight);  // COM2
  term.Key(tv::GetAltCode('p'));
  term.Key(tv::kbRight);  // EPSON 24
  term.Key(tv::GetAltCode('c'));
  term.Type("1193585");  // the focus selected the whole text
  term.Key(tv::GetAltCode('k'));
  Run();
  EXPECT_EQ(result, tv::cmOK);
  EXPECT_EQ(Value(settings.InternalClock), 1193585);
  EXPECT_TRUE(SameRecord(settings, expected));
}

// The range is checked on acceptance, not on opening: a stored 0 is displayed, padded to seven
// columns, and only Alt-K refuses it. The limits are exclusive, so 1500000 fails and 1499999
// passes.
TEST_F(HardwareDialogTest, AStoredZeroShowsRightAlignedAndCannotBeAcceptedUntilCorrected) {
  settings.InternalClock = 0;
  const SettingsRecord before = settings;
  Open();
  term.Then([&] { EXPECT_EQ(TextAt(kDialog, kClockText, 7), "      0"); });
  term.Key(tv::GetAltCode('k'));
  term.Then([&] {
    // Still open, a message over it saying why, the record as it was.
    SaveScreen("hardware_dialog_clock_refused");
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(ScreenHas(" Error "));
    EXPECT_TRUE(ScreenHas("from 1000001 to 1499999"));
    EXPECT_TRUE(SameRecord(settings, before));
  });
  term.Key(tv::kbEnter);  // the message's OK
  term.Then([&] { EXPECT_FALSE(ScreenHas(" Error ")); });
  term.Key(tv::GetAltCode('c'));
  term.Type("1500000");  // the upper bound itself is refused too
  term.Key(tv::GetAltCode('k'));
  term.Then([&] { EXPECT_TRUE(DialogOpen()); });
  // The second refusal has its own message box, which must be closed before keys reach the clock
  // line again.
  term.Key(tv::kbEnter);
  term.Key(tv::kbCtrlY);  // the line kept the focus: clear it
  term.Type("1499999");
  term.Key(tv::GetAltCode('k'));
  Run();
  EXPECT_EQ(result, tv::cmOK);
  EXPECT_EQ(Value(settings.InternalClock), 1499999);
}

// The range check must not hold up a cancel: 12 would be refused by Alt-K, but Esc leaves at once
// and drops the COM2 choice too.
TEST_F(HardwareDialogTest, EscCancelsAnOutOfRangeClockAndLeavesTheRecord) {
  Open();
  term.Key(tv::kbRight);
  term.Key(tv::GetAltCode('c'));
  term.Type("12");
  term.Key(tv::kbEsc);
  Run();
  EXPECT_EQ(result, tv::cmCancel);
  EXPECT_TRUE(SameRecord(settings, DefaultSettings()));
}

TEST_F(HardwareDialogTest, EnterOnAGroupAcceptsNothingEnterOnOkAccepts) {
  Open();
  term.Key(tv::kbRight);  // COM2
  term.Key(tv::kbEnter);  // no default button: nothing happens
  term.Then([&] {
    EXPECT_TRUE(DialogOpen());
    // The screen already has COM2 chosen; the record keeps 0 until the dialog is accepted.
    EXPECT_EQ(Value(settings.SerialPortIndex), 0);
  });
  term.Key(tv::kbTab);  // printer group
  term.Key(tv::kbTab);  // clock line
  term.Key(tv::kbTab);  // " Ok"
  term.Key(tv::kbEnter);
  Run();
  EXPECT_EQ(result, tv::cmOK);
  EXPECT_EQ(Value(settings.SerialPortIndex), 1);
}

TEST(HardwareDialog, TheButtonsHaveTheirContextsAndNeitherIsTheDefault) {
  auto dialog = MakeHardwareDialog();
  // The dialog's data must be as long as its slice of the record, or accepting it would copy too
  // few or too many bytes.
  EXPECT_EQ(dialog->DataSize(), kHardwareSlice.size);
  int buttons = 0;
  for (const auto& view : dialog->children()) {
    // The children also include views that are not buttons; the cast yields null for those.
    const auto* button = dynamic_cast<const tv::Button*>(view.get());
    if (button == nullptr) continue;
    ++buttons;
    EXPECT_FALSE(button->is_default()) << button->title();
    EXPECT_EQ(button->help_ctx, button->command() == tv::cmOK ? 1500 : 1501);
  }
  // Without this count the loop would pass even if it had found no button at all.
  EXPECT_EQ(buttons, 2);
}

}  // namespace
}  // namespace orvex::test
