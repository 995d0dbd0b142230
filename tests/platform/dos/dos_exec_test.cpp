// Running another program and waiting for it: it runs to its end before Exec
// returns, whatever its exit status; one that cannot be started gives its
// code; the terminal's interrupt and quit keys are the child's meanwhile,
// and the terminal is the station's again afterwards, also after a shell
// that took its foreground was killed.
#include "platform/dos/dos_exec.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// An interactive shell takes the terminal's foreground for its own process
// group; killed, it cannot give it back. The station, in a terminal of its
// own (a session with a pseudo-terminal), must have it again afterwards.
TEST(DosExec, AShellKilledWithTheTerminalsForegroundGivesItBack) {
  if (!std::filesystem::exists("/bin/bash")) GTEST_SKIP() << "bash is not installed";
  TempDir dir;
  const std::string shell =
      Script(dir, "exec /bin/bash --norc --noprofile -i -c 'kill -9 $$' 2>/dev/null");
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  constexpr int kForegroundBack = 0;
  constexpr int kForegroundLost = 1;
  constexpr int kNoTerminal = 2;
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(kNoTerminal);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
      dup2(slave, fd);
    if (tcgetpgrp(STDIN_FILENO) != getpgrp()) _exit(kNoTerminal);
    Exec(shell);
    _exit(tcgetpgrp(STDIN_FILENO) == getpgrp() ? kForegroundBack : kForegroundLost);
  }
  close(slave);
  // What the shell writes is read, so that it never waits on a full
  // terminal, until the child has ended and closed the terminal.
  for (;;) {
    char buffer[256];
    if (read(master, buffer, sizeof buffer) <= 0) break;  // EIO once every slave end is closed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), kForegroundBack);
}

}  // namespace
}  // namespace orvex::dos
