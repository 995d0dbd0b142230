// DOS shell: the text interface is left, the line "Type EXIT to return to
// FAX program..." ("exit" for a Unix shell) is written without a line end, the interpreter
// (COMSPEC, else SHELL, else /bin/sh) runs to its end, and the whole screen is drawn again; an
// interpreter that cannot be started simply comes back.
#include "app/dialogs/dos_shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "capture/text_interface.h"
#include "platform/tv/headless_terminal.h"
#include "platform/tv/tv_fixture.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

using test_env::ScopedEnv;
using tv::test::ScreenText;
using tv::test::TestApp;

TEST(CommandInterpreter, IsComspecElseShellElseBinSh) {
  {
    ScopedEnv comspec("COMSPEC", "/usr/bin/fish");
    ScopedEnv shell("SHELL", "/bin/bash");
    EXPECT_EQ(CommandInterpreter(), "/usr/bin/fish");
  }
  {
    ScopedEnv comspec("COMSPEC", std::nullopt);
    ScopedEnv shell("SHELL", "/bin/bash");
    EXPECT_EQ(CommandInterpreter(), "/bin/bash");
  }
  ScopedEnv comspec("COMSPEC", std::nullopt);
  ScopedEnv shell("SHELL", std::nullopt);
  EXPECT_EQ(CommandInterpreter(), "/bin/sh");
}

TEST(DosShellText, AUnixShellIsToldExitAnythingElseExit) {
  struct Case {
    const char* interpreter;
    const char* text;
  };
  const Case cases[] = {
      {"/bin/sh", "Type exit to return to FAX program..."},
      {"/bin/bash", "Type exit to return to FAX program..."},
      {"/usr/bin/zsh", "Type exit to return to FAX program..."},
      {"dash", "Type exit to return to FAX program..."},
      {"/bin/tcsh", "Type exit to return to FAX program..."},
      {"/usr/bin/fish", "Type exit to return to FAX program..."},
      {"/opt/dos/COMMAND.COM", "Type EXIT to return to FAX program..."},
      {"/home/op/shell.sh", "Type EXIT to return to FAX program..."},
      {"/bin/bashful", "Type EXIT to return to FAX program..."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosShellText(c.interpreter), c.text) << c.interpreter;
}

class DosShellTest : public testing::Test {
 protected:
  // An interpreter that notes whether it ran while the station had handed
  // the terminal over.
  std::string Interpreter() const {
    const std::string path = dir_ / "shell.sh";
    std::ofstream(path) << "#!/bin/sh\necho ran > " << Marker() << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  std::string Marker() const { return dir_ / "ran"; }

  test_env::TempDir dir_;
  tv::HeadlessTerminal term;
  tv::ScopedTerminal use{term};
};

TEST_F(DosShellTest, RunsTheInterpreterOutsideTheTextInterfaceAndDrawsEverythingAgain) {
  ScopedEnv comspec("COMSPEC", Interpreter());
  TestApp app;
  app.UpdateScreen();
  ASSERT_NE(term.Find("File").x, -1) << ScreenText(term);
  const unsigned suspensions = TextInterfaceSuspensions();
  testing::internal::CaptureStdout();
  DosShellCommand(app);
  const std::string written = testing::internal::GetCapturedStdout();
  EXPECT_EQ(written, "Type EXIT to return to FAX program...");
  EXPECT_TRUE(std::filesystem::exists(Marker()));
  EXPECT_EQ(TextInterfaceSuspensions(), suspensions + 1);
  EXPECT_FALSE(TextInterfaceSuspended());
  EXPECT_TRUE(term.video_on());
  EXPECT_EQ(term.writes_while_stopped(), 0);
  // The terminal came back blank; every cell the views drew is on it again.
  app.UpdateScreen();
  EXPECT_NE(term.Row(0).find("File"), std::string::npos) << ScreenText(term);
  for (int y = 0; y < 25; ++y)
    EXPECT_EQ(term.Row(y), app.screen().RowText(y)) << "row " << y;
}

TEST_F(DosShellTest, ExitEndsTheUnixShellItSaysEndsIt) {
  // What the shell asks for is what ends it: the interpreter reads the
  // word from its input as the operator would type it.
  const std::string typed = dir_ / "typed";
  std::ofstream(typed) << "exit\necho still-running\n";
  ScopedEnv comspec("COMSPEC", "/bin/sh");
  ScopedEnv env("ENV", std::nullopt);
  TestApp app;
  const int saved_input = dup(STDIN_FILENO);
  ASSERT_GE(saved_input, 0);
  const int input = open(typed.c_str(), O_RDONLY);
  ASSERT_GE(input, 0);
  dup2(input, STDIN_FILENO);
  close(input);
  testing::internal::CaptureStdout();
  DosShellCommand(app);
  const std::string written = testing::internal::GetCapturedStdout();
  dup2(saved_input, STDIN_FILENO);
  close(saved_input);
  EXPECT_TRUE(written.starts_with("Type exit to return to FAX program...")) << written;
  EXPECT_EQ(written.find("still-running"), std::string::npos) << written;
  EXPECT_FALSE(TextInterfaceSuspended());
}

TEST_F(DosShellTest, AnInterpreterThatCannotStartComesBackSilently) {
  ScopedEnv comspec("COMSPEC", dir_ / "no-such-shell");
  TestApp app;
  testing::internal::CaptureStdout();
  DosShellCommand(app);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Type EXIT to return to FAX program...");
  EXPECT_FALSE(TextInterfaceSuspended());
  app.UpdateScreen();
  EXPECT_NE(term.Row(0).find("File"), std::string::npos) << ScreenText(term);
}

}  // namespace
}  // namespace orvex
