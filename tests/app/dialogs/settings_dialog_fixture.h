// The settings dialogs in the station's shell on the headless terminal: a
// test opens one over a record of its own, as its menu command opens it over
// the settings, writes the keys a person would type and the probes that look
// at the screen, then runs the application, which Alt-X ends once the dialog
// has closed. The status line's help context says which hint it shows.
//
//   Open(&ExecuteHardwareDialog);
//   term.Key(tv::kbRight);
//   term.Then([&] { EXPECT_EQ(Hint(), "Hardware connected to COM2"); });
//   term.Key(tv::kbEsc);
//   Run();
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "app/shell/shell_fixture.h"
#include "platform/tv/keys.h"
#include "platform/tv/status_line.h"
#include "settings/settings_record.h"

namespace orvex::test {

// A radio item as drawn, chosen (" (\x07) 240") or not (" ( ) 240").
inline std::string RadioItem(std::string_view item, bool chosen) {
  return std::string(chosen ? " (\x07) " : " ( ) ") + std::string(item);
}

// A field of the packed record by value (a reference to it could be
// misaligned).
template <class T>
T Value(T field) {
  return field;
}

inline bool SameRecord(const SettingsRecord& a, const SettingsRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class SettingsDialogTest : public ShellTest {
 protected:
  // Opens a dialog over `record` at this point of the script: `execute` is
  // one of ExecuteHardwareDialog, ExecuteReceiverDialog and
  // ExecutePreferencesDialog. How it ended goes into `result`.
  template <class Execute>
  void Open(Execute execute, SettingsRecord& record) {
    RunAsCommand([this, execute, &record] { result = execute(app(), record); });
  }
  template <class Execute>
  void Open(Execute execute) {
    Open(execute, settings);
  }
  // Alt-X ends the application after the script; the dialogs must have
  // closed by then (Alt-X does nothing in a dialog).
  void Run() {
    term.Key(tv::kbAltX);
    RunApp();
    EXPECT_FALSE(term.ran_out()) << "a dialog was still open when the script ended";
  }

  // The help context in focus, as the status line follows it.
  tv::HelpCtx Context() { return app().status_line->context(); }
  // The text of `width` cells at `at` inside a dialog whose top-left corner
  // is at `dialog` on the desktop (which starts below the menu bar).
  std::string TextAt(tv::Point dialog, tv::Point at, int width) const {
    return term.Text(dialog.x + at.x, dialog.y + 1 + at.y, width);
  }
  // Whether `text` stands at `at` inside the dialog at `dialog`.
  bool ShowsAt(tv::Point dialog, tv::Point at, std::string_view text) const {
    return TextAt(dialog, at, static_cast<int>(text.size())) == text;
  }
  // Whether item `index` of the one-column radio group at `group` is drawn
  // chosen.
  bool ShowsChosen(tv::Point dialog, tv::Point group, int index, std::string_view item) const {
    return ShowsAt(dialog, {group.x, group.y + index}, RadioItem(item, true));
  }

  SettingsRecord settings = DefaultSettings();
  tv::Command result = tv::cmValid;  // none until a dialog ended
};

}  // namespace orvex::test
