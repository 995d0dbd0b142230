// The station as a person uses it: the real program in a real terminal
// (tmux), every menu opened and its hints read, the About box and Set clock,
// Alt-X; the settings file is there afterwards. The screens go into the test
// output directory as text. These run on the host's clock, so every wait has
// a deadline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"
#include "support/tmux_session.h"

namespace orvex::test {
namespace {

constexpr int kStatusRow = 24;

class StationTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  std::string Command() const {
    return std::string(ORVEX_PROGRAM) + " --com2 none --graphics headless";
  }
  static void Keep(const TmuxSession& tmux, const std::string& name) {
    std::filesystem::create_directories(TestOutputDir());
    std::ofstream(TestOutputDir() + "/" + name + ".txt") << tmux.ScreenText();
  }
  // The hint: what follows the status keys' separator.
  static bool StatusHas(const TmuxSession& tmux, const std::string& text) {
    return TmuxSession::WaitUntil(
        [&] {
          const std::vector<std::string> rows = tmux.Screen();
          return rows.size() > kStatusRow && rows[kStatusRow].find(text) != std::string::npos;
        },
        TmuxSession::kDefaultTimeoutMs);
  }

  test_env::TempDir home;
};

struct MenuHints {
  std::string open;  // the key that opens the title
  std::vector<std::string> hints;
};

TEST_F(StationTmuxTest, EveryMenuItsHintsAboutSetClockAndAltX) {
  TmuxSession tmux(Command(), {.width = 80, .height = 25, .env = {{"ORVEX_HOME", home.path()}}});
  ASSERT_TRUE(tmux.started());
  // A first start says in a box what it assumed for the test transmitter on
  // COM1 and where to change it; Enter closes it.
  ASSERT_TRUE(tmux.WaitFor("No settings yet")) << tmux.ScreenText();
  EXPECT_TRUE(tmux.WaitFor("HF fax")) << tmux.ScreenText();
  Keep(tmux, "station_first_start");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForGone("No settings yet")) << tmux.ScreenText();
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit  F4 Capture  F10 Menu")) << tmux.ScreenText();
  ASSERT_TRUE(TmuxSession::WaitUntil(
      [&] { return tmux.Screen()[kStatusRow].find(':') != std::string::npos; }, 5000))
      << "no clock:\n"
      << tmux.ScreenText();
  Keep(tmux, "station_main_screen");
  EXPECT_EQ(tmux.Screen()[0].rfind("  ≡  File  Image  Program  Options", 0), 0u)
      << tmux.Screen()[0];

  // The bar opens on the ≡ title: its only item is About.
  tmux.SendKeys({"F10"});
  EXPECT_TRUE(StatusHas(tmux, "│ Select menu")) << tmux.ScreenText();
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(StatusHas(tmux, "│ Show version information")) << tmux.ScreenText();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Version 1.01")) << tmux.ScreenText();
  EXPECT_TRUE(tmux.WaitFor("ORVEX"));
  Keep(tmux, "station_about_box");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForGone("Version 1.01"));

  const std::vector<MenuHints> menus = {
      {"M-f",
       {"Delete a file", "Choose a new default directory", "Temporarily exit to DOS", "Exit"}},
      {"M-i", {"Calibrate the receiver", "Capture a new image", "Locate and show a image"}},
      {"M-p",
       {"Edit schedule", "Calibrate the receiver", "Wait for schedule images",
        "Free showing images"}},
      {"M-o",
       {"Set system clock", "Configure hardware", "Set receiver features",
        "Specify other settings"}},
  };
  for (const MenuHints& menu : menus) {
    tmux.SendKeys({menu.open});
    for (std::size_t i = 0; i < menu.hints.size(); ++i) {
      if (i > 0) tmux.SendKeys({"Down"});
      EXPECT_TRUE(StatusHas(tmux, "│ " + menu.hints[i])) << menu.hints[i] << "\n"
                                                         << tmux.ScreenText();
    }
    if (menu.open == "M-o") Keep(tmux, "station_options_menu");
    tmux.SendKeys({"Escape", "Escape"});
    ASSERT_TRUE(StatusHas(tmux, " Alt-X Exit  F4 Capture  F10 Menu")) << tmux.ScreenText();
  }

  // Set clock: the Options menu's first item.
  tmux.SendKeys({"M-o", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Set clock")) << tmux.ScreenText();
  EXPECT_TRUE(StatusHas(tmux, " ESC Cancel │ The new system time (hh:mm)"));
  tmux.SendText("10:00");
  tmux.SendKeys({"Tab"});
  // A day February does not have: the date stays, the time is set, and a
  // message says why.
  tmux.SendText("31-2-27");
  Keep(tmux, "station_set_clock");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("2027 has no day 31.")) << tmux.ScreenText();
  Keep(tmux, "station_set_clock_refused");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForGone("no day 31"));
  EXPECT_TRUE(StatusHas(tmux, "   10:00:0")) << tmux.ScreenText();
  // A two-digit year is this century's.
  tmux.SendKeys({"M-o", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("Set clock"));
  tmux.SendText("10:00");
  tmux.SendKeys({"Tab"});
  tmux.SendText("05-01-27");
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(StatusHas(tmux, " 5 Jan 2027   10:0")) << tmux.ScreenText();
  EXPECT_EQ(tmux.Screen()[kStatusRow].find("1927"), std::string::npos);
  Keep(tmux, "station_clock_set");

  tmux.SendKeys({"M-x"});
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.ScreenText();
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(std::filesystem::file_size(home / "ORVEX.CNF"), 164u);
}

TEST_F(StationTmuxTest, TheTerminalHangingUpSavesTheSettings) {
  {
    TmuxSession tmux(Command(), {.width = 80, .height = 25, .env = {{"ORVEX_HOME", home.path()}}});
    // Up, with the first start's box on show.
    ASSERT_TRUE(tmux.WaitFor("No settings yet")) << tmux.ScreenText();
    tmux.Kill();
  }
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return std::filesystem::exists(home / "ORVEX.CNF"); },
                                     TmuxSession::kDefaultTimeoutMs));
  EXPECT_EQ(std::filesystem::file_size(home / "ORVEX.CNF"), 164u);
}

// A terminal that cannot place its cursor would show the screens as lines
// that scroll away, and keys typed at them would act unseen.
TEST_F(StationTmuxTest, ATerminalThatCannotPlaceItsCursorIsRefused) {
  // The exit code through a file, and the pane kept open: tmux does not
  // always keep what a program that ends at once wrote, nor its status.
  const std::string rc = home / "rc";
  TmuxSession tmux(
      Command() + "; echo $? > " + rc + "; sleep 60",
      {.width = 200, .height = 25, .env = {{"ORVEX_HOME", home.path()}, {"TERM", "dumb"}}});
  ASSERT_TRUE(tmux.WaitFor("the terminal (TERM=dumb) cannot place its cursor"))
      << tmux.ScreenText();
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return !ReadWholeFile(rc).empty(); },
                                     TmuxSession::kDefaultTimeoutMs));
  EXPECT_EQ(ReadWholeFile(rc), "1\n");
  EXPECT_FALSE(std::filesystem::exists(home / "ORVEX.CNF"));
}

TEST(StationCommandLine, WithoutAGraphicsCardTheStationRefusesToStart) {
  test_env::TempDir home;
  const ProgramResult result = RunOrvex({"--display", "none"}, home.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "Graphics card supported not found. Program aborted.\n\n");
  EXPECT_FALSE(std::filesystem::exists(home / "ORVEX.CNF"));
}

TEST(StationCommandLine, WithoutATerminalTheStationSaysSoAndLeavesTheSettings) {
  test_env::TempDir home;
  const ProgramResult result = RunOrvex({"--com2", "none"}, home.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("the station needs a terminal"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(home / "ORVEX.CNF"));
}

TEST(StationCommandLine, BadOptionsAreNamed) {
  test_env::TempDir home;
  struct Bad {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Bad> bad = {
      {{"--display", "cga"}, "--display: 'cga' is not vga, ega or none"},
      {{"--com1", "raw:x"}, "--com1: "},
      {{"--graphics", "maybe"}, "--graphics: 'maybe' is not auto, window, terminal or headless"},
      {{"--lpt1", "carrier-pigeon"}, "--lpt1: "},
      {{"capturee"}, "unknown command 'capturee'"},
  };
  for (const Bad& b : bad) {
    const ProgramResult result = RunOrvex(b.args, home.path());
    EXPECT_EQ(result.exit_code, 2) << b.args[0];
    EXPECT_NE(result.err.find(b.message), std::string::npos) << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(home / "ORVEX.CNF"));
}

TEST(StationCommandLine, HelpNamesTheStationsOptions) {
  test_env::TempDir home;
  const ProgramResult help = RunOrvex({"--help"}, home.path());
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option :
       {"--com1", "--com2", "--display vga|ega|none", "--graphics", "--lpt1", "orvex.ini"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace orvex::test
