// Pictures of the framework's screens, for a person to look at (written to
// the test output directory under tv/): the main screen with a menu open, a
// dialog in colour and without colours, a message box over a dialog, the
// file and change-directory dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/tv/button.h"
#include "platform/tv/change_dir_dialog.h"
#include "platform/tv/dialog.h"
#include "platform/tv/draw_context.h"
#include "platform/tv/file_dialog.h"
#include "platform/tv/file_paths.h"
#include "platform/tv/input_line.h"
#include "platform/tv/label.h"
#include "platform/tv/message_box.h"
#include "platform/tv/radio_buttons.h"
#include "screen_png.h"
#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

// Brings the framework to chosen screens and saves each as a PNG from inside a scripted callback,
// while the menu or dialog is still open. The checks ask mainly that a file was written; whether
// the screen looks right is left to the person who opens it. This function builds the dialog that
// two of the tests share, one running it modally and the other placing it under a message box. The
// script is queued before the application is built, and its closing keys let the modal loops end.
std::unique_ptr<Dialog> SettingsLike() {
  auto d = std::make_unique<Dialog>(Rect(15, 2, 65, 16), "Set hardware");
  // The dialog takes over the control; the plain pointer that comes back serves to set the help
  // context and to link the label, which is therefore inserted after its control.
  auto* port = d->Insert(
      std::make_unique<RadioButtons>(Rect(3, 3, 47, 4), std::vector<std::string>{"COM1", "COM2"}));
  port->help_ctx = 1060;
  d->Insert(std::make_unique<Label>(Rect(2, 2, 19, 3), "~S~erial Port", port));
  auto* printer = d->Insert(std::make_unique<RadioButtons>(
      Rect(3, 6, 47, 7), std::vector<std::string>{"EPSON 9", "EPSON 24"}));
  d->Insert(std::make_unique<Label>(Rect(2, 5, 19, 6), "~P~rinter", printer));
  auto* clock = d->Insert(std::make_unique<InputLine>(Rect(3, 9, 47, 10), 7));
  clock->SetText("1193180");
  d->Insert(std::make_unique<Label>(Rect(2, 8, 19, 9), "Internal ~C~lock", clock));
  d->Insert(std::make_unique<Button>(Rect(13, 11, 21, 13), " O~k~", cmOK, bfNormal))->help_ctx =
      1500;
  d->Insert(std::make_unique<Button>(Rect(23, 11, 35, 13), " Cancel", cmCancel, bfNormal))
      ->help_ctx = 1501;
  // Called once all controls are in, so that the focus starts on the first of them, the serial
  // port buttons.
  d->FocusNext();
  return d;
}

TEST(Screens, MainScreenWithAMenuOpen) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Key(GetAltCode('f'));
  term.Key(kbDown);
  term.Then([&] { EXPECT_NE(WriteScreenPng(term, "menu_open"), ""); });
  // One Esc closes the drop-down and the next leaves the bar, before Alt-X ends Run.
  term.Key(kbEsc);
  term.Key(kbEsc);
  term.Key(kbAltX);
  TestApp app;
  app.Run();
}

TEST(Screens, ADialogInColourAndWithoutColours) {
  for (const bool colour : {true, false}) {
    HeadlessTerminal term({80, 25}, colour);
    ScopedTerminal use(term);
    term.Then([&] {
      EXPECT_NE(WriteScreenPng(term, colour ? "dialog" : "dialog_monochrome"), "");
      // Monochrome: only normal, bright and reverse cells.
      if (!colour) {
        for (int y = 0; y < 25; ++y)
          for (int x = 0; x < 80; ++x) {
            // All 2000 cells are checked. The shadow has an attribute of its own, which is allowed
            // besides the four text ones.
            const Attr a = term.At(x, y).attr;
            EXPECT_TRUE(a == 0x07 || a == 0x0F || a == 0x70 || a == 0x7F || a == kShadowAttr)
                << x << "," << y;
          }
      }
    });
    term.Key(kbEsc);
    TestApp app;
    app.ExecuteDialog(SettingsLike());
  }
}

TEST(Screens, AMessageBoxOverADialog) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  term.Then([&] {
    EXPECT_TRUE(RowHas(term, 10, "File not found.")) << ScreenText(term);
    EXPECT_NE(WriteScreenPng(term, "message_over_dialog"), "");
  });
  term.Key(kbEnter);
  TestApp app;
  // Inserted, not executed: the dialog is only drawn, the message box runs the one modal loop, and
  // the single Enter goes to the box.
  app.desktop->Insert(SettingsLike());  // under the box
  // The literal is split because F is a hex digit, and \x03F would be read as one character.
  EXPECT_EQ(MessageBox("\x03"
                       "File not found.",
                       mfError | mfOKButton),
            cmOK);
}

TEST(Screens, TheFileAndChangeDirectoryDialogs) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/orvex-tv-screens-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  // The working directory belongs to the whole process, so it is kept here and restored for the
  // tests that follow.
  const std::string previous = GetCurDir();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  // Three names match the dialog's *.FIG and notes.txt does not, so the picture also shows the
  // filter at work.
  for (const char* name : {"21121405.FIG", "21121430.FIG", "chart.FIG", "notes.txt"})
    std::ofstream(dir + "/" + name) << "picture";
  std::filesystem::create_directory(dir + "/pictures");
  {
    HeadlessTerminal term;
    ScopedTerminal use(term);
    term.Key(kbTab);
    term.Key(kbDown);
    term.Then([&] { EXPECT_NE(WriteScreenPng(term, "file_dialog"), ""); });
    // One script serves both dialogs: this Esc ends the first ExecuteDialog, and the next callback
    // runs in the loop of the second.
    term.Key(kbEsc);
    term.Then([&] { EXPECT_NE(WriteScreenPng(term, "change_dir_dialog"), ""); });
    term.Key(kbEsc);
    TestApp app;
    app.ExecuteDialog(
        std::make_unique<FileDialog>("*.FIG", "Show a image", "~N~ame", fdOpenButton, 100));
    app.ExecuteDialog(std::make_unique<ChangeDirDialog>(cdNormal, 102));
  }
  ASSERT_EQ(chdir(previous.c_str()), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvex::tv::test
