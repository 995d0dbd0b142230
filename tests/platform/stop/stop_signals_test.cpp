// The stop signals in a process of their own: the first only stops, a
// second one ends the program at once and takes the pending output's
// temporary file with it, unless the catcher only stops; each of the five
// stops, whichever comes. A stop ends a read of a quiet pipe at once.
#include "platform/stop/stop_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "app/station/output_file.h"
#include "platform/stop/stop_wait.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

constexpr int kStoppedAndLived = 7;

struct Case {
  std::vector<int> signals;
  bool killed;  // by the last signal
  stop::SecondSignal second = stop::SecondSignal::kEndsTheProgram;
};

// Sends `signals` to a child that holds a pending output; its wait status.
int SignalChild(const std::string& dir, const Case& c) {
  const pid_t child = fork();
  if (child == 0) {
    stop::StopToken token;
    Status error;
    const stop::StopSignals signals(token, {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1}, c.second);
    std::optional<PendingOutput> output = PendingOutput::Create(dir + "/out.gif", ".GIF", error);
    if (!output) _exit(2);
    for (const int signal_number : c.signals)
      raise(signal_number);
    if (!token.stopped() || token.signal_number() != c.signals.front()) _exit(3);
    _exit(kStoppedAndLived);  // the output's destructor is not run
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(StopSignals, TheSecondEndsAtOnceWithoutATemporaryFileLeft) {
  const Case cases[] = {{{SIGINT, SIGINT}, true},
                        {{SIGTERM, SIGHUP}, true},
                        {{SIGQUIT, SIGUSR1}, true},
                        {{SIGUSR1}, false},
                        {{SIGQUIT}, false},
                        {{SIGHUP}, false},
                        {{SIGTERM, SIGINT, SIGHUP}, false, stop::SecondSignal::kOnlyStops}};
  for (const Case& c : cases) {
    test_env::TempDir dir;
    const int status = SignalChild(dir.path(), c);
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

TEST(StopSignals, TheyAreGivenBackAsTheyWereAtTheEnd) {
  struct sigaction before {};
  sigaction(SIGUSR1, nullptr, &before);
  {
    stop::StopToken token;
    const stop::StopSignals signals(token);
    struct sigaction during {};
    sigaction(SIGUSR1, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGUSR1, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// A pipe whose writer stays open and silent (an SDR tool that has gone
// quiet). Its reading end is non-blocking, so that the test itself never
// waits: quiet, a read says EAGAIN.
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

// The decode looks at the stop before each read; a signal between the look
// and the read must not leave the read waiting on the quiet pipe.
TEST(StopSignals, AStopEndsTheReadOfAQuietPipe) {
  const QuietPipe input;
  ASSERT_GE(input.reading_end(), 0);
  stop::StopToken token;
  const stop::StopSignals signals(token);
  EXPECT_EQ(input.ReadOne(), -1);
  EXPECT_EQ(errno, EAGAIN);
  errno = 0;
  raise(SIGINT);
  EXPECT_TRUE(token.stopped());
  EXPECT_EQ(errno, 0) << "the handler keeps the program's errno";
  std::byte buffer[4];
  EXPECT_EQ(stop::ReadUnlessStopped(&token, input.reading_end(), buffer).kind,
            stop::ReadResult::Kind::kStopped);
  // The pipe itself is left as it was.
  EXPECT_EQ(input.ReadOne(), -1);
  EXPECT_EQ(errno, EAGAIN);
}

TEST(StopSignals, AReadWaitsOnItsOwnRunsStopOnly) {
  const QuietPipe input;
  ASSERT_GE(input.reading_end(), 0);
  stop::StopToken other;
  stop::StopToken mine;
  {
    const stop::StopSignals signals(other);
    raise(SIGTERM);
    EXPECT_TRUE(other.stopped());
  }
  EXPECT_FALSE(mine.stopped());
  EXPECT_EQ(stop::WaitReadable(&mine, input.reading_end(), 0), stop::Ready::kTimedOut);
  EXPECT_EQ(stop::WaitReadable(&other, input.reading_end(), 0), stop::Ready::kStopped);
}

}  // namespace
}  // namespace orvex::test
