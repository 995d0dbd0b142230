// DOS shell: the text interface is left, the line "Type EXIT to return to
// FAX program..." is written without a line end, the interpreter (COMSPEC,
// else SHELL, else /bin/sh) runs to its end, and the whole screen is drawn
// again; an interpreter that cannot be started simply comes back.
#include "app/dialogs/dos_shell.h"

#include <gtest/gtest.h>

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
