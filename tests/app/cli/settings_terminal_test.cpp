// The settings dialogs as a person uses them: the station in a real terminal
// (tmux), the line rate and the saving format changed in their dialogs, the
// program ended with Alt-X and started again. The second start shows the
// changed values, which only the settings file can have carried.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/settings_record.h"
#include "support/headless_station.h"
#include "support/scoped_env.h"
#include "support/tmux_session.h"

namespace orvex::test {
namespace {

// The receiver dialog's line-rate group: the "240" item's screen row.
constexpr int kLineRate240Row = 8;
// The preferences dialog's saving-format group.
constexpr int kSavingFormatRow = 10;

class SettingsTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  std::unique_ptr<TmuxSession> StartStation() {
    auto tmux = std::make_unique<TmuxSession>(
        ORVEX_PROGRAM,
        TmuxOptions{.width = 80, .height = 25, .env = {{"ORVEX_HOME", home.path()}}});
    EXPECT_TRUE(tmux->started());
    if (!std::filesystem::exists(home / "ORVEX.CNF")) {
      // A first start says in a box what it assumed; Enter closes it.
      EXPECT_TRUE(tmux->WaitFor("No settings yet")) << tmux->ScreenText();
      tmux->SendKeys({"Enter"});
      EXPECT_TRUE(tmux->WaitForGone("No settings yet")) << tmux->ScreenText();
    }
    EXPECT_TRUE(tmux->WaitFor("Alt-X Exit")) << tmux->ScreenText();
    return tmux;
  }
  // Options, Down `downs` times from "Set clock", Enter; waits for `title`.
  static bool OpenOption(TmuxSession& tmux, int downs, std::string_view title) {
    tmux.SendKeys({"M-o"});
    if (!tmux.WaitFor("Set clock")) return false;
    for (int i = 0; i < downs; ++i)
      tmux.SendKeys({"Down"});
    tmux.SendKeys({"Enter"});
    return tmux.WaitFor(title);
  }
  static void Keep(const TmuxSession& tmux, const std::string& name) {
    std::filesystem::create_directories(TestOutputDir());
    std::ofstream(TestOutputDir() + "/" + name + ".txt") << tmux.ScreenText();
  }
  std::string ReadSettingsFile() const {
    std::ifstream in(home / "ORVEX.CNF", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  test_env::TempDir home;
};

TEST_F(SettingsTerminalTest, ChangedValuesComeBackAfterARestartThroughA164ByteFile) {
  {
    auto tmux = StartStation();
    ASSERT_TRUE(OpenOption(*tmux, 2, "Set receiver")) << tmux->ScreenText();
    // From the 120 lines a minute of a first start with the test
    // transmitter (HF fax) to 240.
    tmux->SendKeys({"M-l", "Down"});
    ASSERT_TRUE(tmux->WaitFor("(•) 240")) << tmux->ScreenText();
    tmux->SendKeys({"M-k"});
    ASSERT_TRUE(tmux->WaitForGone("Set receiver")) << tmux->ScreenText();
    ASSERT_TRUE(OpenOption(*tmux, 3, "Preferences")) << tmux->ScreenText();
    tmux->SendKeys({"M-s", "Right"});  // .GIF
    ASSERT_TRUE(tmux->WaitFor("(•) .GIF")) << tmux->ScreenText();
    tmux->SendKeys({"M-k"});
    ASSERT_TRUE(tmux->WaitForGone("Preferences")) << tmux->ScreenText();
    // Nothing is written while the station runs.
    EXPECT_FALSE(std::filesystem::exists(home / "ORVEX.CNF"));
    tmux->SendKeys({"M-x"});
    ASSERT_TRUE(tmux->WaitForExit()) << tmux->ScreenText();
    EXPECT_EQ(tmux->ExitStatus(), 0);
  }
  const std::string saved = ReadSettingsFile();
  ASSERT_EQ(saved.size(), 164u);
  SettingsRecord record{};
  std::memcpy(&record, saved.data(), sizeof record);
  EXPECT_EQ(record.LinesPerMinuteIndex, 2);
  EXPECT_EQ(record.SavingFormatIndex, 1);

  auto tmux = StartStation();
  ASSERT_TRUE(OpenOption(*tmux, 2, "Set receiver")) << tmux->ScreenText();
  Keep(*tmux, "settings_terminal_receiver");
  EXPECT_NE(tmux->Screen()[kLineRate240Row].find("(•) 240"), std::string::npos)
      << tmux->ScreenText();
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitForGone("Set receiver"));
  ASSERT_TRUE(OpenOption(*tmux, 3, "Preferences")) << tmux->ScreenText();
  Keep(*tmux, "settings_terminal_preferences");
  EXPECT_NE(tmux->Screen()[kSavingFormatRow].find("(•) .GIF"), std::string::npos)
      << tmux->ScreenText();
  tmux->SendKeys({"Escape"});
  ASSERT_TRUE(tmux->WaitForGone("Preferences"));
  tmux->SendKeys({"M-x"});
  ASSERT_TRUE(tmux->WaitForExit()) << tmux->ScreenText();
  EXPECT_EQ(tmux->ExitStatus(), 0);
  EXPECT_EQ(ReadSettingsFile(), saved);
}

}  // namespace
}  // namespace orvex::test
