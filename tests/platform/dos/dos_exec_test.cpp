// Running another program and waiting for it: it runs to its end before Exec
// returns, whatever its exit status; one that cannot be started gives its
// code; the terminal's interrupt and quit keys are the child's meanwhile.
#include "platform/dos/dos_exec.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

using test_env::TempDir;

std::string Script(const TempDir& dir, const std::string& body) {
  const std::string path = dir / "child.sh";
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(DosExec, RunsTheProgramToItsEndWithoutArguments) {
  TempDir dir;
  const std::string marker = dir / "ran";
  EXPECT_EQ(Exec(Script(dir, "sleep 0.1; echo \"$#\" > " + marker + "; exit 3")), 0);
  std::ifstream in(marker);
  std::string arguments;
  in >> arguments;
  EXPECT_EQ(arguments, "0");
}

TEST(DosExec, AProgramThatCannotStartGivesItsCode) {
  TempDir dir;
  EXPECT_EQ(Exec(dir / "missing"), 2);
  EXPECT_EQ(Exec(""), 2);
  const std::string plain = dir / "plain";
  std::ofstream(plain) << "not a program";
  std::filesystem::permissions(plain, std::filesystem::perms::owner_read);
  EXPECT_EQ(Exec(plain), 5);
}

TEST(DosExec, AnInterruptInTheChildLeavesTheParentRunning) {
  TempDir dir;
  const std::string marker = dir / "after";
  // Ctrl+C in the terminal interrupts the child and the station alike; the
  // child here interrupts the station itself, which must still be there to
  // see it end.
  EXPECT_EQ(Exec(Script(dir, "kill -INT $PPID; echo done > " + marker)), 0);
  EXPECT_TRUE(std::filesystem::exists(marker));
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN);  // given back afterwards
}

}  // namespace
}  // namespace orvex::dos
