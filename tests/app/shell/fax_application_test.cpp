// The station's shell as a person sees it: the menu bar and its items with
// their hints, the status keys of each help context, the clock in the
// bottom row, the About box, and the commands of the main screen.
#include "app/shell/fax_application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/command_numbers.h"
#include "app/shell/hint_status_line.h"
#include "platform/tv/dialog.h"
#include "platform/tv/managers.h"
#include "platform/tv/tv_state.h"
#include "shell_fixture.h"

namespace orvex::test {
namespace {

class FaxApplicationTest : public ShellTest {};

TEST_F(FaxApplicationTest, MainScreenShowsTheMenuBarTheStatusKeysAndTheClock) {
  term.Idle(tv::kIdleIntervalMs);
  term.Then([&] {
    EXPECT_EQ(Row(0), "  \xF0  File  Image  Program  Options" + std::string(46, ' '));
    EXPECT_EQ(StatusRow(),
              " Alt-X Exit  F4 Capture  F10 Menu                        "
              " 5 Jan 2027   09:08:07 ");
    SaveScreen("shell_main_screen");
  });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

struct MenuItemSeen {
  std::string name;  // as the drop-down shows it
  std::string hint;
};

struct MenuSeen {
  char hot_key;  // Alt + this opens the title; 0 for the first (F10)
  std::vector<MenuItemSeen> items;
};

TEST_F(FaxApplicationTest, EveryMenuItemShowsItsHintWithOnlyAltXAsStatusKey) {
  const std::vector<MenuSeen> menus = {
      {0, {{"About...", "Show version information"}}},
      {'f',
       {{"Delete file...", "Delete a file"},
        {"Change dir...", "Choose a new default directory"},
        {"DOS shell", "Temporarily exit to DOS"},
        {"Exit", "Exit"}}},
      {'i',
       {{"Calibration", "Calibrate the receiver"},
        {"Capture image", "Capture a new image"},
        {"Show image..", "Locate and show a image"}}},
      {'p',
       {{"Set schedule", "Edit schedule"},
        {"Calibration", "Calibrate the receiver"},
        {"Wait images", "Wait for schedule images"},
        {"Free show", "Free showing images"}}},
      {'o',
       {{"Set clock", "Set system clock"},
        {"Hardware", "Configure hardware"},
        {"Receiver", "Set receiver features"},
        {"Preferences", "Specify other settings"}}},
  };
  term.Idle(tv::kIdleIntervalMs);
  for (const MenuSeen& menu : menus) {
    if (menu.hot_key == 0) {
      term.Key(tv::kbF10);
      term.Then([&] { EXPECT_EQ(Hint(), "Select menu"); });
      term.Key(tv::kbDown);
    } else {
      term.Key(tv::GetAltCode(menu.hot_key));
    }
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
      if (i > 0) term.Key(tv::kbDown);
      const MenuItemSeen& item = menu.items[i];
      term.Then([&, item] {
        EXPECT_TRUE(ScreenHas(" " + item.name + " ")) << item.name << "\n" << ScreenText();
        EXPECT_EQ(Hint(), item.hint) << item.name;
        EXPECT_TRUE(StatusRow().starts_with(" Alt-X Exit \xB3")) << StatusRow();
      });
    }
    if (menu.hot_key == 'f') {
      term.Then([&] { EXPECT_TRUE(ScreenHas(" Exit     Alt-X ")) << ScreenText(); });
    }
    if (menu.hot_key == 'i') {
      term.Then([&] {
        EXPECT_TRUE(ScreenHas(" Capture image  F4 ")) << ScreenText();
        EXPECT_TRUE(ScreenHas(" Show image..   F3 "));
      });
    }
    if (menu.hot_key == 'o') term.Then([&] { SaveScreen("shell_options_menu"); });
    term.Key(tv::kbEsc);
    term.Key(tv::kbEsc);
  }
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FaxApplicationTest, TheWaitImagesHintKeepsItsTrailingBlank) {
  EXPECT_EQ(HintText(hcWaitImages), "Wait for schedule images ");
  EXPECT_EQ(HintText(hcMenuTitle), "Select menu");
  EXPECT_EQ(HintText(1202), "");  // the OK button of the schedule's Insert dialog
  EXPECT_EQ(HintText(1024), "");  // between the menu items
  EXPECT_EQ(HintText(0), "");
}

// A dialog on the desktop whose focus has the help context `context`.
void ShowContext(FaxApplication& app, tv::HelpCtx context) {
  auto dialog = std::make_unique<tv::Dialog>(tv::Rect(20, 5, 60, 15), "Context");
  dialog->help_ctx = context;
  app.desktop->Insert(std::move(dialog));
}

void HideContext(FaxApplication& app) {
  tv::View* dialog = app.desktop->Current();
  if (dialog != nullptr) app.desktop->Remove(dialog);
}

struct StatusSeen {
  tv::HelpCtx context;
  std::string keys;  // the status row up to the hint's separator
  std::string hint;
};

TEST_F(FaxApplicationTest, StatusKeysAndHintsFollowTheHelpContext) {
  const std::vector<StatusSeen> cases = {
      {1000, " Alt-X Exit  F4 Capture  F10 Menu ", ""},
      {1010, " Alt-X Exit ", "Show version information"},
      {1028, " Alt-X Exit ", "Specify other settings"},
      {1050, " ESC Cancel ", "The new system time (hh:mm)"},
      {1202, " ESC Cancel ", ""},
      {1299, " ESC Cancel ", ""},
      {1300, " Ins Insert  Del Delete ", "Edit schedule"},
      {1500, " \x11\xC4\xD9 ", "Accept the setting in this box"},
      {1501, " ESC ", "Close the box without making changes"},
      {1301, "", ""},
  };
  term.Idle(tv::kIdleIntervalMs);
  for (const StatusSeen& seen : cases) {
    RunAsCommand([&, seen] { ShowContext(app(), seen.context); });
    term.Idle(tv::kIdleIntervalMs);
    term.Then([&, seen] {
      const std::string row = StatusRow();
      const std::string keys = row.substr(0, row.find('\xB3'));
      if (seen.hint.empty()) {
        // No hint: the row holds the keys and blanks up to the clock.
        EXPECT_EQ(row.substr(0, seen.keys.size()), seen.keys) << seen.context;
        EXPECT_EQ(row.find('\xB3'), std::string::npos) << seen.context << ": " << row;
        EXPECT_EQ(row.substr(seen.keys.size(), 57 - seen.keys.size()),
                  std::string(57 - seen.keys.size(), ' '))
            << seen.context << ": " << row;
      } else {
        EXPECT_EQ(keys, seen.keys) << seen.context;
        EXPECT_EQ(Hint(), seen.hint) << seen.context;
      }
    });
    RunAsCommand([&] { HideContext(app()); });
  }
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FaxApplicationTest, AltXIsAStatusKeyOnlyOnTheMainScreenAndInTheMenus) {
  // In a dialog of the Esc range Alt-X does not end the program: the status
  // line has no such key there, and the dialog takes the key.
  RunAsCommand([&] {
    auto dialog = std::make_unique<tv::Dialog>(tv::Rect(20, 5, 60, 15), "Clock");
    dialog->help_ctx = hcSetClockDialog;
    app().desktop->ExecView(dialog);
  });
  term.Key(tv::kbAltX);
  term.Then([&] { EXPECT_TRUE(ScreenHas("Clock")) << ScreenText(); });
  term.Key(tv::kbEsc);  // the status key of the range: cancel
  term.Then([&] { EXPECT_FALSE(ScreenHas("Clock")); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FaxApplicationTest, AboutBoxShowsTheTitleAndVersionAndClosesWithOk) {
  term.Idle(tv::kIdleIntervalMs);
  term.Key(tv::kbF10);
  term.Key(tv::kbEnter);  // the ≡ menu
  term.Key(tv::kbEnter);  // About...
  term.Then([&] {
    // The box at (18,3)-(62,18) of the desktop, which starts in row 1; the
    // text from (1,1) inside it: an empty line, the title, an empty line,
    // the version, each centred in the text's 41 columns.
    EXPECT_NE(term.Text(18, 4, 44).find(" About "), std::string::npos) << Row(4);
    EXPECT_EQ(term.Text(19, 5, 41), std::string(41, ' '));
    EXPECT_EQ(term.Text(19, 6, 41), std::string(18, ' ') + "ORVEX" + std::string(18, ' '));
    EXPECT_EQ(term.Text(19, 7, 41), std::string(41, ' '));
    EXPECT_EQ(term.Text(19, 8, 41), std::string(14, ' ') + "Version 1.01" + std::string(15, ' '));
    EXPECT_TRUE(term.Text(34, 16, 10).find("Ok") != std::string::npos) << Row(16);
    // The box has no help context: no keys, no hint.
    EXPECT_EQ(StatusRow().substr(0, 57), std::string(57, ' '));
    SaveScreen("shell_about_box");
  });
  term.Key(tv::kbEnter);  // the default button
  term.Then([&] { EXPECT_FALSE(ScreenHas("Version 1.01")); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FaxApplicationTest, TheTimeShowsLeadingZerosAndTheDateALeadingBlank) {
  SetClockStart({2027, 1, 5, 1, 2, 3});
  term.Idle(tv::kIdleIntervalMs);
  term.Then([&] {
    EXPECT_EQ(term.Text(57, kStatusRow, 23), " 5 Jan 2027   01:02:03 ");
    EXPECT_EQ(app().date_view->text(), " 5 Jan 2027");
    EXPECT_EQ(app().time_view->text(), "01:02:03");
    // In the colours of the status line.
    EXPECT_EQ(term.At(58, kStatusRow).attr, term.At(40, kStatusRow).attr);
  });
  term.Key(tv::kbAltX);
  RunApp();
}

TEST_F(FaxApplicationTest, TheClockMovesOnOnceASecondWhileIdle) {
  SetClockStart({2026, 12, 31, 23, 59, 58});
  term.Idle(tv::kIdleIntervalMs);
  term.Then([&] { EXPECT_EQ(term.Text(57, kStatusRow, 23), "31 Dec 2026   23:59:58 "); });
  term.Idle(1000);
  term.Then([&] { EXPECT_EQ(term.Text(57, kStatusRow, 23), "31 Dec 2026   23:59:59 "); });
  term.Idle(1000);
  term.Then([&] { EXPECT_EQ(term.Text(57, kStatusRow, 23), " 1 Jan 2027   00:00:00 "); });
  // Within one second the time is drawn once: the frames sent in ten
  // seconds of idling are the ten new seconds.
  int presents_before = 0;
  term.Then([&] { presents_before = term.presents(); });
  term.Idle(10'000);
  term.Then([&] {
    EXPECT_EQ(term.Text(71, kStatusRow, 8), "00:00:10");
    EXPECT_EQ(term.presents() - presents_before, 10);
  });
  term.Key(tv::kbAltX);
  RunApp();
}

TEST_F(FaxApplicationTest, TheClockCatchesUpWithTheDateOfAnotherMonthAtOnce) {
  term.Idle(tv::kIdleIntervalMs);
  // The same day of the month in another month: the date view redraws.
  term.Then([&] { dos::SetDate({2027, 2, 5}); });
  term.Idle(tv::kIdleIntervalMs);
  term.Then([&] { EXPECT_EQ(app().date_view->text(), " 5 Feb 2027"); });
  term.Key(tv::kbAltX);
  RunApp();
}

TEST_F(FaxApplicationTest, CommandsWhoseWorkIsNotThereChangeNothing) {
  term.Idle(tv::kIdleIntervalMs);
  std::string before;
  term.Then([&] { before = ScreenText(); });
  for (const tv::Command command : {tv::Command{104}, tv::Command{114}}) {
    term.Then([&, command] { app().PutEvent(tv::Event::CommandEvent(command)); });
    term.Idle(1);
  }
  term.Then([&] { EXPECT_EQ(ScreenText(), before); });
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FaxApplicationTest, OutOfMemoryShowsItsMessage) {
  RunAsCommand([&] { app().OutOfMemory(); });
  term.Then([&] {
    EXPECT_TRUE(ScreenHas("Not enough memory available to")) << ScreenText();
    EXPECT_TRUE(ScreenHas(" Error "));
  });
  term.Key(tv::kbEnter);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(term.ran_out());
}

TEST_F(FaxApplicationTest, ALowMemoryDialogIsRefusedWithTheMessage) {
  bool built = true;
  RunAsCommand([&] {
    tv::ReleaseSafetyPool();
    built = app().ValidView(std::make_unique<tv::Dialog>(tv::Rect(0, 0, 20, 5), "x")) != nullptr;
    tv::DoneMemory();
    tv::InitMemory();
  });
  term.Then([&] { EXPECT_TRUE(ScreenHas("Not enough memory")) << ScreenText(); });
  term.Key(tv::kbEnter);
  term.Key(tv::kbAltX);
  RunApp();
  EXPECT_FALSE(built);
}

}  // namespace
}  // namespace orvex::test
