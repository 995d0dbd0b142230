// The settings dialogs on the headless terminal (80 x 25), run by a small
// framework application whose status line has the station's key ranges
// (Esc in 1050 to 1299, Enter on OK at 1500, Esc on Cancel at 1501). A test
// writes its script on `term`, then runs one dialog over `settings`; probes
// see the screen as a person would, and the status line's help context says
// which hint it shows.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/tv/headless_terminal.h"
#include "platform/tv/keys.h"
#include "platform/tv/status_line.h"
#include "platform/tv/tv_fixture.h"
#include "settings/settings_record.h"
#include "support/headless_station.h"

namespace orvex::test {

// A radio item as drawn, chosen (" (•) 240") or not (" ( ) 240").
inline std::string RadioItem(std::string_view item, bool chosen) {
  return std::string(chosen ? " (\x07) " : " ( ) ") + std::string(item);
}

// A field of the packed record by value (a reference to it could be
// misaligned).
template <class T>
T Value(T field) {
  return field;
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  // Runs `execute(app, settings)` in a fresh application, keeping the result.
  template <class Execute>
  void Run(Execute execute) {
    tv::test::TestApp app;
    app_ = &app;
    result = execute(app, settings);
    app_ = nullptr;
    EXPECT_FALSE(term.ran_out()) << "the dialog was still open when the script ended";
  }

  // The help context in focus, as the status line follows it.
  tv::HelpCtx Context() const { return app_->status_line->context(); }
  bool ScreenHas(std::string_view text) const { return term.Find(text).x >= 0; }
  // The text of `width` cells at `at` inside a dialog whose top-left corner
  // is at `dialog` on the desktop (which starts below the menu bar).
  std::string TextAt(tv::Point dialog, tv::Point at, int width) const {
    return term.Text(dialog.x + at.x, dialog.y + 1 + at.y, width);
  }
  // Whether `text` stands at `at` inside the dialog at `dialog`.
  bool ShowsAt(tv::Point dialog, tv::Point at, std::string_view text) const {
    return TextAt(dialog, at, static_cast<int>(text.size())) == text;
  }
  // Whether item `index` of the radio group at `group` is drawn chosen.
  bool ShowsChosen(tv::Point dialog, tv::Point group, int index, std::string_view item) const {
    return ShowsAt(dialog, {group.x, group.y + index}, RadioItem(item, true));
  }
  bool SameRecord(const SettingsRecord& other) const {
    return std::memcmp(&settings, &other, sizeof settings) == 0;
  }
  // The screen as UTF-8 text in <test output>/<name>.txt, for a person.
  void SaveScreen(const std::string& name) const {
    std::filesystem::create_directories(TestOutputDir());
    std::ofstream out(TestOutputDir() + "/" + name + ".txt");
    for (int y = 0; y < term.cells().height(); ++y)
      out << term.Utf8Row(y) << "\n";
  }

  tv::HeadlessTerminal term;
  tv::ScopedTerminal use_term{term};
  SettingsRecord settings = DefaultSettings();
  tv::Command result = tv::cmCancel;

 private:
  tv::test::TestApp* app_ = nullptr;
};

}  // namespace orvex::test
