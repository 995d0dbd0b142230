#include "platform/dos/dos_exec.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_file.h"

extern char** environ;

namespace orvex::dos {
namespace {

constexpr std::uint16_t kNotEnoughMemory = 8;

// Ignores the terminal's interrupt and quit signals while it lives, as a
// program waiting for its command interpreter does.
class IgnoredTerminalSignals {
 public:
  IgnoredTerminalSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~IgnoredTerminalSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoredTerminalSignals(const IgnoredTerminalSignals&) = delete;
  IgnoredTerminalSignals& operator=(const IgnoredTerminalSignals&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

// The terminal as it is before the child runs: its modes and its foreground
// process group. A shell with job control takes the terminal's foreground
// for itself and gives it back when it exits; one that is killed (kill -9
// $$) cannot, and the station would be left in the background, where no key
// reaches it. Whatever way the child ends, the terminal is taken back.
class TerminalKeptForUs {
 public:
  TerminalKeptForUs() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      if (isatty(fd) == 0) continue;
      fd_ = fd;
      break;
    }
    if (fd_ < 0) return;
    foreground_ = tcgetpgrp(fd_);
    have_modes_ = tcgetattr(fd_, &modes_) == 0;
  }
  ~TerminalKeptForUs() {
    // Only a station that had the foreground takes it back.
    if (fd_ < 0 || foreground_ != getpgrp()) return;
    // A process outside the foreground that sets the terminal is stopped
    // by SIGTTOU unless it blocks it.
    sigset_t ttou;
    sigset_t previous;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &previous);
    if (tcgetpgrp(fd_) != foreground_) tcsetpgrp(fd_, foreground_);
    if (have_modes_) tcsetattr(fd_, TCSADRAIN, &modes_);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  TerminalKeptForUs(const TerminalKeptForUs&) = delete;
  TerminalKeptForUs& operator=(const TerminalKeptForUs&) = delete;

 private:
  int fd_ = -1;
  pid_t foreground_ = -1;
  termios modes_{};
  bool have_modes_ = false;
};

std::uint16_t StartErrorCode(int error_number) {
  return error_number == ENOMEM ? kNotEnoughMemory : IoCodeFromErrno(error_number);
}

}  // namespace

std::uint16_t Exec(const std::string& program) {
  if (program.empty()) return kIoFileNotFound;
  const IgnoredTerminalSignals ignored;
  const TerminalKeptForUs terminal;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with every signal at its default and none blocked,
  // whatever the station had set up for itself.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, name.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (started != 0) return StartErrorCode(started);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return kIoOk;
}

}  // namespace orvex::dos
