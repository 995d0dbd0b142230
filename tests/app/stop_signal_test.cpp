// The stop signals in a process of their own: the first stops, a second
// SIGINT, SIGTERM or SIGHUP ends the program at once and takes the pending
// output's temporary file with it; SIGPIPE, however often, only stops.
#include "app/stop_signal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace orvex::test
