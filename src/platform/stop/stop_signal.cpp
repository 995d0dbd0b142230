#include "platform/stop/stop_signal.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace orvex {
namespace {

volatile std::sig_atomic_t stop_signal = 0;
volatile std::sig_atomic_t hard_stops = 0;  // SIGINT, SIGTERM and SIGHUP seen
bool hang_up_caught = false;
bool closed_pipe_caught = false;

// The file to remove, kept where a signal handler can read it without
// allocating; `removable` is set only while the path is whole.
std::array<char, PATH_MAX> removable_path{};
volatile std::sig_atomic_t removable = 0;

// The descriptor the decode reads its audio from, when it may be a pipe.
volatile std::sig_atomic_t input_fd = -1;

void Catch(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // No SA_RESTART: a read from a pipe that waits for more audio returns.
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// The program looks at the flag before each read of its input; a signal
// that comes after the look and before the read would leave that read
// waiting on a quiet pipe for ever. From now on the input is /dev/null,
// which ends at once (a read already waiting returns EINTR).
void EndInput() {
  const int fd = input_fd;
  if (fd < 0) return;
  const int saved_errno = errno;
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, fd);
    close(null);
  }
  input_fd = -1;
  errno = saved_errno;
}

void OnStopSignal(int signal_number) {
  stop_signal = 1;
  EndInput();
  if (signal_number == SIGPIPE) {
    // Every further write to the closed pipe would raise it again; they
    // fail with EPIPE instead.
    Catch(SIGPIPE, SIG_IGN);
    return;
  }
  hard_stops = hard_stops + 1;
  if (hard_stops < 2) return;
  if (removable) unlink(removable_path.data());
  Catch(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void CatchStopSignals(bool hang_up, bool closed_pipe) {
  stop_signal = 0;
  input_fd = -1;
  hard_stops = 0;
  hang_up_caught = hang_up;
  closed_pipe_caught = closed_pipe;
  Catch(SIGINT, &OnStopSignal);
  Catch(SIGTERM, &OnStopSignal);
  if (hang_up) Catch(SIGHUP, &OnStopSignal);
  if (closed_pipe) Catch(SIGPIPE, &OnStopSignal);
}

void ReleaseStopSignals() {
  Catch(SIGINT, SIG_DFL);
  Catch(SIGTERM, SIG_DFL);
  if (hang_up_caught) Catch(SIGHUP, SIG_DFL);
  if (closed_pipe_caught) Catch(SIGPIPE, SIG_DFL);
  hang_up_caught = false;
  closed_pipe_caught = false;
  input_fd = -1;
}

void EndInputOnStop(int fd) {
  input_fd = fd;
}

bool StopSignalled() {
  return stop_signal != 0;
}

void RemoveOnSignalExit(const char* path) {
  removable = 0;
  const std::size_t length = path ? std::strlen(path) : 0;
  if (length == 0 || length >= removable_path.size()) return;
  std::memcpy(removable_path.data(), path, length + 1);
  removable = 1;
}

}  // namespace orvex
