// A small application on the headless terminal for the framework's tests: a
// menu bar with two titles, a status line with help-context ranges and
// hints, and a record of the commands that reached the application.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tv/application.h"
#include "platform/tv/headless_terminal.h"
#include "platform/tv/menu_bar.h"
#include "platform/tv/status_line.h"

namespace orvex::tv::test {

// These commands are all 100 or above, the range that TestApp::HandleEvent records and then clears
// as handled by the application.
inline constexpr Command cmOpen = 100;
inline constexpr Command cmSave = 101;
inline constexpr Command cmRun = 105;
inline constexpr Command cmAbout = 110;
inline constexpr Command cmInsert = 130;

// The first status definition covers 1000 to 1001, so the application's own context and the menu
// titles' context share one set of status items.
inline constexpr HelpCtx hcApp = 1000;
inline constexpr HelpCtx hcMenu = 1001;

class HintLine : public StatusLine {
 public:
  using StatusLine::StatusLine;
  // A context without an entry, such as hcApp, gives an empty string rather than an error. The
  // keys repeat the help contexts set in MakeMenuBar and the status ranges, so a new menu item
  // needs its hint added here.
  std::string Hint(HelpCtx context) override {
    static const std::map<HelpCtx, std::string> hints = {
        {1001, "Select menu"}, {1010, "Open a file"},  {1011, "Save the file"},
        {1012, "Leave"},       {1015, "Run it"},       {1020, "About it"},
        {1060, "First item"},  {1061, "Second item"},  {1300, "Edit the list"},
        {1500, "Accept"},      {1501, "Close the box"}};
    const auto it = hints.find(context);
    return it == hints.end() ? std::string() : it->second;
  }
};

class TestApp : public Application {
 public:
  // The base class gets pointers to the static makers, which need no finished TestApp object. The
  // empty create_desktop supplies no maker of the test's own.
  TestApp()
      : Application({.create_status_line = &TestApp::MakeStatusLine,
                     .create_menu_bar = &TestApp::MakeMenuBar,
                     .create_desktop = {}}) {
    help_ctx = hcApp;
  }

  static std::unique_ptr<StatusLine> MakeStatusLine(Rect r) {
    // Keeps the bottom row alone: with r.b.y = 25 the top becomes 24, which is kStatusRow.
    r.a.y = r.b.y - 1;
    // Each definition gives a first and last help context and the items for that range. The ranges
    // leave gaps, 1029 to 1049 for one, and have no overlaps.
    return std::make_unique<HintLine>(
        r, std::vector<StatusDef>{{1000,
                                   1001,
                                   {{"~Alt-X~ Exit", kbAltX, cmQuit},
                                    {"~F4~ Run", kbF4, cmRun},
                                    {"~F10~ Menu", kbF10, cmMenu}}},
                                  {1010, 1028, {{"~Alt-X~ Exit", kbAltX, cmQuit}}},
                                  {1050, 1299, {{"~ESC~ Cancel", kbEsc, cmCancel}}},
                                  {1300, 1300, {{"~Ins~ Insert", kbIns, cmInsert}}},
                                  {1500, 1500, {{"~\x11\xC4\xD9~", kbEnter, cmOK}}},
                                  {1501, 1501, {{"~ESC~", kbEsc, cmCancel}}}});
  }

  static std::unique_ptr<MenuBar> MakeMenuBar(Rect r) {
    // The mirror of MakeStatusLine: the bottom edge moves to one below the top, which leaves a
    // single row.
    r.b.y = r.a.y + 1;
    return std::make_unique<MenuBar>(
        r, std::vector<MenuItem>{
               MenuItem::SubMenu("~\xF0~", hcMenu,
                                 {MenuItem::Item("~A~bout...", cmAbout, kbNoKey, 1020)}),
               MenuItem::SubMenu(
                   "~F~ile", hcMenu,
                   {MenuItem::Item("~O~pen...", cmOpen, kbF3, 1010, "F3"),
                    MenuItem::Item("~S~ave", cmSave, kbNoKey, 1011), MenuItem::Separator(),
                    MenuItem::Item("E~x~it", cmQuit, kbAltX, 1012, "Alt-X")}),
               MenuItem::SubMenu("~R~un", hcMenu,
                                 {MenuItem::Item("~R~un now", cmRun, kbF4, 1015, "F4")})});
  }

  // Records every command that reaches the application, also one a key
  // became on the way (a menu shortcut).
  void HandleEvent(Event& event) override {
    // Noted before the base class runs, because that call can change event.what. A command is also
    // recorded before it, so that it counts even if the base class handles and clears it.
    const bool was_command = event.what == evCommand;
    if (was_command) commands.push_back(event.message.command);
    Application::HandleEvent(event);
    if (event.what == evCommand) {
      // Only an event that turned into a command during the base call is added here; one that
      // arrived as a command is already in the list and would otherwise appear twice.
      if (!was_command) commands.push_back(event.message.command);
      // Commands below 100 stay in the event for the caller to see.
      if (event.message.command >= 100) ClearEvent(event);
    }
  }

  // Holds the commands in order of arrival, repeats included; nothing here empties it between
  // steps of a test.
  std::vector<Command> commands;
};

// The status row of an 80 x 25 screen.
inline constexpr int kStatusRow = 24;

// Compares with the bytes Row returns, not with the UTF-8 text of Utf8Row, so a search for a
// character outside ASCII must use the screen's own byte.
inline bool RowHas(const HeadlessTerminal& term, int y, std::string_view text) {
  return term.Row(y).find(text) != std::string::npos;
}

}  // namespace orvex::tv::test

namespace orvex::tv::test {

// The screen as UTF-8 lines, for a failure message.
inline std::string ScreenText(const HeadlessTerminal& term) {
  std::string text;
  for (int y = 0; y < term.cells().height(); ++y)
    text += term.Utf8Row(y) + "\n";
  return text;
}

}  // namespace orvex::tv::test
