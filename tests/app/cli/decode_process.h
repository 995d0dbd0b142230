// A decode running beside the test: its standard input a pipe the test
// feeds (the form an SDR tool pipes audio in), or a named FIFO the test holds
// open for writing; its standard error a pipe the test reads (and can close,
// as `| head` does), and on request its standard output too; its end waited
// for through the process's own descriptor, with a time limit: never a
// sleep.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"

namespace orvex::test {

struct DecodeProcessOptions {
  // The decode reads this named FIFO (its path is among the arguments),
  // which the test holds open for writing; standard input is /dev/null.
  std::string fifo;
  bool catch_output = false;  // standard output a pipe the test reads (and can close)
  std::string directory;      // the decode's working directory; empty: the test's
};

class DecodeProcess {
 public:
  // orvex `args` with ORVEX_HOME=`home`.
  DecodeProcess(const std::vector<std::string>& args, const std::string& home,
                const DecodeProcessOptions& options = {}) {
    int in[2] = {-1, -1};
    int errs[2];
    int outs[2] = {-1, -1};
    if (options.fifo.empty()) {
      if (pipe(in) != 0) return;
    } else {
      // Opened for reading and writing, the FIFO's open does not wait for
      // the decode; the test never reads from it.
      in[1] = open(options.fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (in[1] < 0) return;
    }
    if (pipe(errs) != 0 || (options.catch_output && pipe(outs) != 0)) {
      if (in[0] >= 0) close(in[0]);
      close(in[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in[0] >= 0) {
      posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
      posix_spawn_file_actions_addclose(&actions, in[1]);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, errs[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errs[0]);
    if (outs[1] >= 0) {
      posix_spawn_file_actions_adddup2(&actions, outs[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, outs[0]);
    }
    if (!options.directory.empty())
      posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
    std::vector<std::string> words{ORVEX_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string env = "ORVEX_HOME=" + home;
    char* envp[] = {const_cast<char*>(env.c_str()), nullptr};
    if (posix_spawn(&pid_, ORVEX_PROGRAM, &actions, nullptr, argv.data(), envp) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (in[0] >= 0) close(in[0]);
    close(errs[1]);
    if (outs[1] >= 0) close(outs[1]);
    in_ = in[1];
    err_ = errs[0];
    out_ = outs[0];
    if (pid_ > 0) ended_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    // A write to a decode that has ended fails with EPIPE instead.
    signal(SIGPIPE, SIG_IGN);
  }
  ~DecodeProcess() {
    CloseInput();
    CloseErrors();
    CloseOutput();
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (ended_fd_ >= 0) close(ended_fd_);
    signal(SIGPIPE, SIG_DFL);
  }
  DecodeProcess(const DecodeProcess&) = delete;
  DecodeProcess& operator=(const DecodeProcess&) = delete;

  bool started() const { return pid_ > 0 && ended_fd_ >= 0; }
  pid_t pid() const { return pid_; }

  // False once the decode no longer reads (it has ended).
  bool Feed(std::string_view bytes) {
    while (!bytes.empty()) {
      // A FIFO the test holds open itself never refuses a write: the
      // decode's end is waited for beside it.
      pollfd fds[2] = {{in_, POLLOUT, 0}, {ended_fd_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if ((fds[1].revents & POLLIN) != 0) return false;
      const ssize_t n = write(in_, bytes.data(), bytes.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  // As `| head` does once it has read its lines.
  void CloseErrors() {
    if (err_ >= 0) close(err_);
    err_ = -1;
  }
  void CloseOutput() {
    if (out_ >= 0) close(out_);
    out_ = -1;
  }

  // Reads standard error until it holds `text` (true) or `seconds` pass.
  bool WaitForError(const std::string& text, double seconds = kPatience) {
    return Await([&] { return errors_.find(text) != std::string::npos; }, seconds);
  }
  const std::string& errors() const { return errors_; }
  // Standard output as read so far (with catch_output).
  const std::string& output() const { return output_; }

  // The wait status once the decode has ended within `seconds`, else -1.
  int Wait(double seconds = kPatience) {
    Await([&] { return ended_; }, seconds);
    return ended_ ? status_ : -1;
  }

 private:
  static constexpr double kPatience = 60;

  // Waits for standard error's output and the decode's end, taking both as
  // they come, until `done` or the time is up.
  template <typename Done>
  bool Await(Done done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fds[3] = {{err_, POLLIN, 0}, {ended_ ? -1 : ended_fd_, POLLIN, 0}, {out_, POLLIN, 0}};
      if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
      if (err_ >= 0 && (fds[0].revents & (POLLIN | POLLHUP))) {
        char buffer[4096];
        const ssize_t n = read(err_, buffer, sizeof buffer);
        if (n > 0) errors_.append(buffer, static_cast<std::size_t>(n));
        if (n == 0) CloseErrors();
      }
      if (out_ >= 0 && (fds[2].revents & (POLLIN | POLLHUP))) {
        char buffer[65536];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
        if (n == 0) CloseOutput();
      }
      if (!ended_ && (fds[1].revents & POLLIN)) ended_ = waitpid(pid_, &status_, 0) == pid_;
    }
    return true;
  }

  pid_t pid_ = 0;
  int in_ = -1;
  int err_ = -1;
  int out_ = -1;
  int ended_fd_ = -1;  // readable once the decode has ended
  std::string errors_;
  std::string output_;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace orvex::test
