// The program's own words: help, version, and the answer to words it does
// not know.
#include <gtest/gtest.h>

#include "program_run.h"
#include "support/scoped_env.h"

namespace orvex::test {
namespace {

TEST(CommandLine, HelpNamesEveryCommandWithAnExample) {
  test_env::TempDir dir;
  const ProgramResult help = RunOrvex({"--help"}, dir.path());
  EXPECT_EQ(help.exit_code, 0);
  for (const char* words : {"orvex decode fax.wav -o chart.gif", "orvex convert 21121405.FIG",
                            "orvex transmit chart -o chart.wav"})
    EXPECT_NE(help.out.find(words), std::string::npos) << words;
  // Compares the whole output, so even one extra line beside the version fails. ORVEX_VERSION has
  // to be a string literal for the pieces to join.
  EXPECT_EQ(RunOrvex({"-V"}, dir.path()).out, "orvex " ORVEX_VERSION "\n");
}

TEST(CommandLine, EachCommandHasItsHelp) {
  test_env::TempDir dir;
  // The list is kept by hand: a command missing here is not checked. Only the start of each help
  // text is fixed, so the rest may be reworded freely.
  for (const char* command : {"decode", "convert", "transmit", "compare"}) {
    const ProgramResult help = RunOrvex({command, "--help"}, dir.path());
    EXPECT_EQ(help.exit_code, 0) << command;
    EXPECT_TRUE(help.out.starts_with(std::string("Usage: orvex ") + command)) << help.out;
  }
  EXPECT_NE(RunOrvex({"decode", "-h"}, dir.path()).out.find("--preset"), std::string::npos);
}

TEST(CommandLine, UnknownWordsExitTwo) {
  test_env::TempDir dir;
  const ProgramResult option = RunOrvex({"--frobnicate"}, dir.path());
  EXPECT_EQ(option.exit_code, 2);
  EXPECT_NE(option.err.find("unknown option '--frobnicate'"), std::string::npos);
  // The misspelling is deliberate and must stay: the test needs a word close to a command that is
  // not one, and expects it quoted back on the error stream.
  const ProgramResult command = RunOrvex({"decoed"}, dir.path());
  EXPECT_EQ(command.exit_code, 2);
  EXPECT_NE(command.err.find("unknown command 'decoed'"), std::string::npos);
}

}  // namespace
}  // namespace orvex::test
