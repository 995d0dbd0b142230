// The framework in a real terminal: a small demonstration (a menu, a
// dialog, a message box, a shell command) in tmux, driven by keys as a
// person types them and read back from the screen. Also the terminal's bad
// days: an unknown escape sequence, Alt as a meta bit, a terminal too small,
// a terminal that goes away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/tmux_session.h"

namespace orvex::tv::test {
namespace {

using orvex::test::TmuxSession;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TmuxDemo : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available())
      GTEST_SKIP() << "tmux is not installed: no tests in a real terminal";
    char pattern[] = "/tmp/orvex-tmux-XXXXXX";
    dir_ = mkdtemp(pattern);
    report_ = dir_ + "/report.txt";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::string Demo(const std::string& extra = "") const {
    return std::string(ORVEX_TV_DEMO) + " --report " + report_ + extra;
  }
  // The screen into the test output, for a person to look at.
  static void Keep(const TmuxSession& tmux, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORVEX_TEST_OUTPUT_DIR) / "tv";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / (name + ".txt")) << tmux.ScreenText();
  }

  std::string dir_;
  std::string report_;
};

TEST_F(TmuxDemo, AMenuADialogAndAMessageBoxDrivenByKeys) {
  TmuxSession tmux(Demo());
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();
  EXPECT_EQ(tmux.Screen().size(), 25u);
  EXPECT_EQ(tmux.Screen()[0].substr(0, 6), "  File");
  EXPECT_EQ(tmux.Screen()[1].substr(0, 9),
            "\u2591\u2591\u2591");  // the desktop: ░, three bytes each

  tmux.SendKeys({"F10"});
  ASSERT_TRUE(tmux.WaitFor("Select menu")) << tmux.ScreenText();
  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitFor("\u2502 Dialog...  F2 \u2502")) << tmux.ScreenText();
  EXPECT_TRUE(tmux.WaitFor("Open the demo dialog"));
  Keep(tmux, "tmux_menu");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor(" Demo ")) << tmux.ScreenText();

  // An escape sequence the terminal description does not know is dropped
  // whole; the typing around it arrives.
  tmux.SendText("Ada");
  tmux.SendHex("1b 5b 39 39 7e");
  tmux.SendText("!");
  ASSERT_TRUE(tmux.WaitFor("   Ada! ")) << tmux.ScreenText();
  tmux.SendKeys({"M-g"});  // Alt-G: the Green item, from the name line
  ASSERT_TRUE(tmux.WaitFor("\u2502 Green")) << tmux.ScreenText();
  Keep(tmux, "tmux_dialog");
  tmux.SendKeys({"M-k"});  // OK's hot key
  ASSERT_TRUE(tmux.WaitForGone(" Demo ")) << tmux.ScreenText();

  tmux.SendKeys({"F10", "Down", "m"});
  ASSERT_TRUE(tmux.WaitFor("Really?")) << tmux.ScreenText();
  Keep(tmux, "tmux_message");
  tmux.SendKeys({"Escape"});  // a lone Esc is Esc after the short wait
  ASSERT_TRUE(tmux.WaitForGone("Really?")) << tmux.ScreenText();

  tmux.SendKeys({"M-x"});
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.ScreenText();
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(ReadFile(report_), "name=Ada!\ncolour=1\nanswer=cancel\nended=quit\n");
}

TEST_F(TmuxDemo, AByteWithTheMetaBitIsAlt) {
  TmuxSession tmux(Demo());
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();
  tmux.SendHex("e6");  // Alt-F with the meta bit
  ASSERT_TRUE(tmux.WaitFor("Dialog...")) << tmux.ScreenText();
  tmux.SendKeys({"Escape", "Escape"});
  ASSERT_TRUE(tmux.WaitForGone("Dialog..."));
  tmux.SendHex("ff");  // nothing: no character, no Alt key
  tmux.SendHex("f8");  // Alt-X
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.ScreenText();
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

TEST_F(TmuxDemo, ATerminalTooSmallShowsAMessageUntilItGrows) {
  TmuxSession tmux(Demo(), {.width = 60, .height = 20, .env = {}});
  ASSERT_TRUE(tmux.WaitFor("Terminal too small (60 x 20): at least 80 x 25 needed."))
      << tmux.ScreenText();
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();
  EXPECT_TRUE(tmux.WaitForGone("Terminal too small"));
  tmux.Resize(100, 30);
  // A larger terminal: the status line moves to the new bottom row.
  ASSERT_TRUE(TmuxSession::WaitUntil(
      [&] {
        const auto rows = tmux.Screen();
        return rows.size() == 30 && rows[29].find(" Alt-X Exit") == 0;
      },
      TmuxSession::kDefaultTimeoutMs))
      << tmux.ScreenText();
  tmux.SendKeys({"M-x"});
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

TEST_F(TmuxDemo, ATerminalThatGoesAwayEndsTheProgramCleanly) {
  TmuxSession tmux(Demo());
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit"));
  tmux.SendKeys({"F2"});  // in a dialog, too
  ASSERT_TRUE(tmux.WaitFor(" Demo "));
  tmux.Kill();  // SIGHUP
  ASSERT_TRUE(
      TmuxSession::WaitUntil([&] { return ReadFile(report_).find("ended=") != std::string::npos; },
                             TmuxSession::kDefaultTimeoutMs));
  EXPECT_EQ(ReadFile(report_), "name=-\ncolour=-1\nanswer=-\nended=hangup\n");
}

TEST_F(TmuxDemo, AShellCommandGetsTheTerminalAsItWasFound) {
  const std::string modes = dir_ + "/modes";
  const std::string shell = "stty -g > " + modes + ".during; echo CHILD-RAN; read answer";
  const std::string command = "sh -c \"stty -g > " + modes + ".before; " +
                              Demo(" --shell '" + shell + "'") + "; stty -g > " + modes +
                              ".after\"";
  TmuxSession tmux(command);
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();
  tmux.SendKeys({"F10", "Down", "s"});
  ASSERT_TRUE(tmux.WaitFor("CHILD-RAN")) << tmux.ScreenText();
  EXPECT_TRUE(tmux.WaitFor("Running the shell command..."));
  EXPECT_TRUE(tmux.WaitForGone("Alt-X Exit"));  // the program's screen is away meanwhile
  Keep(tmux, "tmux_shell");
  tmux.SendKeys({"Enter"});  // the child's read, not the program's
  ASSERT_TRUE(tmux.WaitFor("Alt-X Exit")) << tmux.ScreenText();
  EXPECT_EQ(tmux.Screen()[0].substr(0, 6), "  File");
  tmux.SendKeys({"M-x"});
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.ScreenText();
  const std::string before = ReadFile(modes + ".before");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(ReadFile(modes + ".during"), before);
  EXPECT_EQ(ReadFile(modes + ".after"), before);
}

}  // namespace
}  // namespace orvex::tv::test
