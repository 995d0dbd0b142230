// The stop signals in a process of their own: the first stops, a second
// SIGINT, SIGTERM or SIGHUP ends the program at once and takes the pending
// output's temporary file with it; SIGPIPE, however often, only stops. A
// stop ends the decode's input, so that no read of a quiet pipe waits on.
#include "app/stop_signal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "app/output_file.h"
#include "app_fixtures.h"

namespace orvex::test {
namespace {

constexpr int kStoppedAndLived = 7;

struct Case {
  std::vector<int> signals;
  bool killed;  // by the last signal
};

// Sends `signals` to a child that holds a pending output; its wait status.
int SignalChild(const std::string& dir, const std::vector<int>& signals) {
  const pid_t child = fork();
  if (child == 0) {
    std::string error;
    std::optional<PendingOutput> output = PendingOutput::Create(dir + "/out.gif", ".GIF", error);
    if (!output) _exit(2);
    {
      const StopSignalScope scope;
      for (const int signal_number : signals)
        raise(signal_number);
      if (!StopSignalled()) _exit(3);
    }
    _exit(kStoppedAndLived);  // the output's destructor is not run
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(StopSignals, TheSecondEndsAtOnceWithoutATemporaryFileLeft) {
  const Case cases[] = {{{SIGINT, SIGINT}, true},
                        {{SIGTERM, SIGHUP}, true},
                        {{SIGPIPE, SIGPIPE, SIGPIPE}, false},
                        {{SIGPIPE, SIGINT}, false}};
  for (const Case& c : cases) {
    test_env::TempDir dir;
    const int status = SignalChild(dir.path(), c.signals);
    if (c.killed) {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), c.signals.back());
      EXPECT_TRUE(FilesIn(dir.path()).empty());
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), kStoppedAndLived);
      // Only stopped: the pending output is still there for the decode to
      // save into (or, uncommitted, to remove on its way out).
      EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
    }
  }
}

// The decode looks at the stop flag before each read; a signal between the
// look and the read must not leave the read waiting on a pipe whose writer
// stays open and silent (an SDR tool that has gone quiet).
TEST(StopSignals, AStopEndsTheInputThatMayBeAPipe) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // Non-blocking, so that the test itself never waits: a quiet pipe says
  // EAGAIN, an ended input 0.
  ASSERT_EQ(fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK), 0);
  char byte = 0;
  {
    const StopSignalScope scope;
    EndInputOnStop(pipe_fds[0]);
    EXPECT_EQ(read(pipe_fds[0], &byte, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
    errno = 0;
    raise(SIGINT);
    EXPECT_TRUE(StopSignalled());
    EXPECT_EQ(errno, 0) << "the handler keeps the program's errno";
    EXPECT_EQ(read(pipe_fds[0], &byte, 1), 0);
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST(StopSignals, AnInputNoLongerRegisteredIsLeftAlone) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ASSERT_EQ(fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK), 0);
  EndInputOnStop(pipe_fds[0]);
  {
    // A new scope starts with no input registered.
    const StopSignalScope scope;
    raise(SIGTERM);
    EXPECT_TRUE(StopSignalled());
  }
  char byte = 0;
  EXPECT_EQ(read(pipe_fds[0], &byte, 1), -1);
  EXPECT_EQ(errno, EAGAIN);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace orvex::test
