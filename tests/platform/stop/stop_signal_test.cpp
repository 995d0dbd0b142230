// The stop signals in a process of their own: the first stops, a second
// SIGINT, SIGTERM or SIGHUP ends the program at once and takes the pending
// output's temporary file with it; SIGPIPE, however often, only stops. A
// stop ends the decode's input, so that no read of a quiet pipe waits on.
#include "platform/stop/stop_signal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "app/station/output_file.h"
#include "support/picture_fixtures.h"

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
    Status error;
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

// A pipe whose writer stays open and silent (an SDR tool that has gone
// quiet). Its reading end is non-blocking, so that the test itself never
// waits: quiet, a read says EAGAIN; ended, 0.
struct QuietPipe {
  int fds[2] = {-1, -1};
  QuietPipe() {
    if (pipe(fds) == 0) fcntl(fds[0], F_SETFL, O_NONBLOCK);
  }
  ~QuietPipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int reading_end() const { return fds[0]; }
  // What one read of a byte returns.
  ssize_t ReadOne() const {
    char byte = 0;
    return read(fds[0], &byte, 1);
  }
};

// The decode looks at the stop flag before each read; a signal between the
// look and the read must not leave the read waiting on the quiet pipe.
TEST(StopSignals, AStopEndsTheInputThatMayBeAPipe) {
  const QuietPipe input;
  ASSERT_GE(input.reading_end(), 0);
  const StopSignalScope scope;
  EndInputOnStop(input.reading_end());
  EXPECT_EQ(input.ReadOne(), -1);
  EXPECT_EQ(errno, EAGAIN);
  errno = 0;
  raise(SIGINT);
  EXPECT_TRUE(StopSignalled());
  EXPECT_EQ(errno, 0) << "the handler keeps the program's errno";
  EXPECT_EQ(input.ReadOne(), 0);
}

TEST(StopSignals, AnInputNoLongerRegisteredIsLeftAlone) {
  const QuietPipe input;
  ASSERT_GE(input.reading_end(), 0);
  EndInputOnStop(input.reading_end());
  {
    // A new scope starts with no input registered.
    const StopSignalScope scope;
    raise(SIGTERM);
    EXPECT_TRUE(StopSignalled());
  }
  EXPECT_EQ(input.ReadOne(), -1);
  EXPECT_EQ(errno, EAGAIN);
}

}  // namespace
}  // namespace orvex::test
