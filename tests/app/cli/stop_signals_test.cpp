// Every stop signal against every station command run as a person runs it,
// in a terminal of its own (a pseudo-terminal whose session it leads): once
// the command's graphics screen has begun, the signal ends it as Esc does,
// and it exits on its own with its code instead of being killed by the
// signal. The command runs on the host's clock, so each wait has a deadline
// and is a poll on the terminal and the process, never a sleep.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/scoped_env.h"

namespace orvex::test {
namespace {

constexpr double kPatienceSeconds = 60;
// What a graphics screen without a window says as it begins.
constexpr char kGraphicsBegun[] = "graphics screens without a window";

// The program in a pseudo-terminal: its session's controlling terminal, its
// standard input, output and error.
class TerminalProcess {
 public:
  TerminalProcess(const std::vector<std::string>& args, const std::string& home) {
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
      posix_spawn_file_actions_adddup2(&actions, slave, fd);
    posix_spawn_file_actions_addclose(&actions, master_);
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, whose controlling terminal the pty becomes at
    // the program's first open of it (its standard input is that open).
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<std::string> words{ORVEX_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"ORVEX_HOME=" + home, "TERM=xterm", "DISPLAY="};
    std::vector<char*> envp;
    for (std::string& word : env)
      envp.push_back(word.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, ORVEX_PROGRAM, &actions, &attributes, argv.data(), envp.data()) != 0)
      pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(slave);
    if (pid_ > 0) ended_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  }
  ~TerminalProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (ended_fd_ >= 0) close(ended_fd_);
    if (master_ >= 0) close(master_);
  }
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  bool started() const { return pid_ > 0 && ended_fd_ >= 0; }
  pid_t pid() const { return pid_; }
  const std::string& written() const { return written_; }

  bool WaitForText(const std::string& text) {
    return Await([&] { return written_.find(text) != std::string::npos; });
  }
  // The wait status once the program has ended, else -1.
  int Wait() {
    Await([&] { return ended_; });
    return ended_ ? status_ : -1;
  }

 private:
  template <typename Done>
  bool Await(Done done) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fds[2] = {{master_, POLLIN, 0}, {ended_ ? -1 : ended_fd_, POLLIN, 0}};
      if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
      if ((fds[0].revents & POLLIN) != 0) {
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) written_.append(buffer, static_cast<std::size_t>(n));
      }
      if (!ended_ && (fds[1].revents & POLLIN) != 0) ended_ = waitpid(pid_, &status_, 0) == pid_;
      // The terminal closed with the program's end: nothing more to read.
      if (ended_ && (fds[0].revents & POLLIN) == 0) return done();
    }
    return true;
  }

  int master_ = -1;
  pid_t pid_ = 0;
  int ended_fd_ = -1;
  std::string written_;
  bool ended_ = false;
  int status_ = 0;
};

struct TableCase {
  const char* command;
  int signal_number;
};

void PrintTo(const TableCase& c, std::ostream* out) {
  *out << c.command << " " << sigabbrev_np(c.signal_number);
}

class StopSignalTable : public ::testing::TestWithParam<TableCase> {
 protected:
  std::vector<std::string> Args() {
    const std::string command = GetParam().command;
    if (command == "show") {
      // A picture to show: the test chart, received once.
      const ProgramResult sent =
          RunOrvex({"transmit", "chart", "-o", home_ / "fax.wav"}, home_.path());
      EXPECT_EQ(sent.exit_code, 0) << sent.err;
      const ProgramResult got =
          RunOrvex({"decode", home_ / "fax.wav", "-o", home_ / "chart.gif", "-q"}, home_.path());
      EXPECT_EQ(got.exit_code, 0) << got.err;
      return {"show", home_ / "chart.gif", "--graphics", "headless"};
    }
    return {command, "--com1", "transmitter", "--com2", "none", "--graphics", "headless"};
  }
  test_env::TempDir home_;
};

TEST_P(StopSignalTable, EndsTheCommandAsEscDoesAndItExitsOnItsOwn) {
  const std::vector<std::string> args = Args();
  TerminalProcess run(args, home_.path());
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitForText(kGraphicsBegun)) << run.written();
  kill(run.pid(), GetParam().signal_number);
  const int status = run.Wait();
  ASSERT_NE(status, -1) << "still running: " << run.written();
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << ": "
                                 << run.written();
  EXPECT_EQ(WEXITSTATUS(status), 0) << run.written();
}

std::vector<TableCase> AllCases() {
  std::vector<TableCase> cases;
  for (const char* command : {"capture", "calibrate", "free-show", "show"})
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1})
      cases.push_back({command, signal_number});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(CommandsBySignals, StopSignalTable, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TableCase>& param) {
                           std::string name = param.param.command;
                           std::erase(name, '-');
                           return name + "_" + sigabbrev_np(param.param.signal_number);
                         });

}  // namespace
}  // namespace orvex::test
