// The whole station shell without a person: FaxApplication on the headless
// terminal (80 x 25), on the headless station (virtual time), with a station
// directory of its own (ORVEX_HOME in a temporary directory, so ORVEX.CNF is
// the test's) and the DOS clock running on the terminal's virtual time from
// a date the test chooses (5 January 2027, 09:08:07 unless it says). The
// current directory is the station directory meanwhile, so that pictures
// saved under their default names stay in the test's own directory.
//
// Derive the test's fixture from ShellTest, write the script on `term` (keys,
// typed text, idle time, probes), then run the application or the whole main
// flow; a probe sees the screen as the person would at that moment:
//
//   class SettingsDialogTest : public test::ShellTest {};
//
//   TEST_F(SettingsDialogTest, ReceiverOpensOnFax120) {
//     OpenMenuItem('o', 2);                  // Alt-O, Down twice, Enter
//     term.Then([&] { EXPECT_EQ(Hint(), "Set receiver to FAX 120 lpm"); });
//     term.Key(tv::kbEsc);
//     term.Key(tv::kbAltX);
//     RunApp();                              // or: EXPECT_EQ(RunMainFlow(), 0);
//   }
//
// - RunApp() builds the FaxApplication and runs its event loop until Alt-X
//   (or the script runs out, which hangs the terminal up: check
//   term.ran_out() when that matters); app() is the application meanwhile,
//   for probes that look inside it (app().time_view, app().schedule()).
// - RunMainFlow() runs the main flow from the schedule to the end (settings
//   read, event loop, settings written) and returns its exit code.
// - `wiring` is what the receiver commands hear: nothing on either port
//   unless the test puts something there (receiver::SourceSpec{kTransmitter}).
// - RunAsCommand(work) runs `work` from the application's event handler at
//   that point of the script, as a menu command runs (it may execute dialogs
//   and message boxes, which read the rest of the script).
// - Keys for graphics screens go to the machine: station.TypeKey(pc::keys::kEsc).
// - DialogText() is the text inside the dialogs on show, wrapped lines
//   joined: EXPECT_NE(DialogText().find("Image too small to save."), npos).
// - SaveScreen("name") writes the screen's text into the test output
//   directory, for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "app/shell/date_arithmetic.h"
#include "app/shell/fax_application.h"
#include "app/shell/main_flow.h"
#include "app/shell/schedule.h"
#include "platform/dos/dos_clock.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "platform/tv/headless_terminal.h"
#include "platform/tv/keys.h"
#include "settings/receiver_params.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"

namespace orvex::test {

inline constexpr int kScreenWidth = 80;
inline constexpr int kStatusRow = 24;
// The command with which the fixture runs a test's own work in the
// application; clear of the station's commands.
inline constexpr tv::Command kFixtureCommand = 999;

// Milliseconds of the local calendar since 1970 for a date and time.
inline std::int64_t LocalMillisOf(const DateTime& at) {
  using namespace std::chrono;
  const sys_days day{year{at.year} / month{at.month} / std::chrono::day{at.day}};
  return duration_cast<milliseconds>(day.time_since_epoch() + hours{at.hour} + minutes{at.minute} +
                                     seconds{at.second})
      .count();
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() : old_dir_(std::filesystem::current_path()) {
    // Pictures saved under their default names land in the test's own
    // directory.
    std::filesystem::current_path(home.path());
    InitReceiverParams();
    SetClockStart({2027, 1, 5, 9, 8, 7});
  }
  ~ShellTest() override {
    dos::SetHostClock({});
    std::filesystem::current_path(old_dir_);
  }

  // The DOS clock shows `at` when the script starts and runs on from there
  // with the terminal's virtual time.
  void SetClockStart(const DateTime& at) {
    const std::int64_t start = LocalMillisOf(at) - term.NowMs();
    dos::SetHostClock([this, start] { return start + term.NowMs(); });
  }

  void RunApp() {
    FixtureApplication application(station.station(), schedule, work_);
    application.wiring = wiring;
    app_ = &application;
    application.Run();
    app_ = nullptr;
  }
  int RunMainFlow() { return RunShell(station.station(), wiring); }
  FaxApplication& app() { return *app_; }

  void RunAsCommand(std::function<void()> work) {
    work_.push_back(std::move(work));
    term.Then([this] { app_->PutEvent(tv::Event::CommandEvent(kFixtureCommand)); });
    // Nothing typed meanwhile: the command is the next event.
    term.Idle(1);
  }

  // Alt + the title's hot key, Down `downs` times, Enter.
  void OpenMenuItem(char title, int downs) {
    term.Key(tv::GetAltCode(title));
    for (int i = 0; i < downs; ++i)
      term.Key(tv::kbDown);
    term.Key(tv::kbEnter);
  }

  std::string Row(int y) const { return term.Row(y); }
  std::string StatusRow() const { return term.Row(kStatusRow); }
  // The hint: the status row after the keys' separator, up to the clock.
  std::string Hint() const {
    const std::string row = StatusRow();
    const std::size_t bar = row.find('\xB3');
    if (bar == std::string::npos) return {};
    std::string hint = row.substr(bar + 2, kScreenWidth - kDateWidth - (bar + 2));
    while (!hint.empty() && hint.back() == ' ')
      hint.pop_back();
    return hint;
  }
  bool ScreenHas(std::string_view text) const { return term.Find(text).x >= 0; }
  // The words inside the frames of the dialogs on show (between the double
  // lines), row after row, trimmed and joined by one blank: a message that
  // the box wraps reads whole ("Internal error, please report this error.").
  std::string DialogText() const {
    constexpr char kSide = '\xBA';
    std::string text;
    for (int y = 0; y < term.cells().height(); ++y) {
      const std::string row = term.Row(y);
      const std::size_t left = row.find(kSide);
      const std::size_t right = row.rfind(kSide);
      if (left == std::string::npos || right <= left) continue;
      std::string inner = row.substr(left + 1, right - left - 1);
      const std::size_t first = inner.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      inner = inner.substr(first, inner.find_last_not_of(' ') - first + 1);
      text += (text.empty() ? "" : " ") + inner;
    }
    return text;
  }
  std::string ScreenText() const {
    std::string text;
    for (int y = 0; y < term.cells().height(); ++y)
      text += term.Utf8Row(y) + "\n";
    return text;
  }
  // The screen as UTF-8 text in <test output>/<name>.txt.
  void SaveScreen(const std::string& name) const {
    std::filesystem::create_directories(TestOutputDir());
    std::ofstream(TestOutputDir() + "/" + name + ".txt") << ScreenText();
  }

  static constexpr int kDateWidth = 23;

  test_env::TempDir home;
  test_env::ScopedEnv home_env{"ORVEX_HOME", home.path()};
  tv::HeadlessTerminal term;
  tv::ScopedTerminal use_term{term};
  HeadlessStation station;
  Schedule schedule;
  receiver::StationWiring wiring{receiver::SourceSpec{}, receiver::SourceSpec{}};

 private:
  class FixtureApplication : public FaxApplication {
   public:
    FixtureApplication(Station& station, Schedule& schedule,
                       std::deque<std::function<void()>>& work)
        : FaxApplication(station, schedule), work_(work) {}
    void HandleEvent(tv::Event& event) override {
      if (event.what == tv::evCommand && event.message.command == kFixtureCommand &&
          !work_.empty()) {
        const std::function<void()> work = std::move(work_.front());
        work_.pop_front();
        ClearEvent(event);
        work();
        return;
      }
      FaxApplication::HandleEvent(event);
    }

   private:
    std::deque<std::function<void()>>& work_;
  };

  std::filesystem::path old_dir_;
  FaxApplication* app_ = nullptr;
  std::deque<std::function<void()>> work_;
};

}  // namespace orvex::test
