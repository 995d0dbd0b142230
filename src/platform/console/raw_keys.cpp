/*
 * Switches a terminal descriptor between the modes it had and raw, non-blocking input, and reads
 * the typed bytes. Begin saves the modes and file flags that End, also run by the destructor,
 * restores. Read repeats the raw setup first when the continue count has moved.
 */
#include "platform/console/raw_keys.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/console/continue_signal.h"

namespace orvex::console {

RawKeys::RawKeys(int fd) : fd_(fd) {}

RawKeys::~RawKeys() {
  End();
}

namespace {

termios RawMode(const termios& cooked) {
  termios raw = cooked;
  // Without ICRNL, Enter arrives as CR, not LF. ISIG is left as it was, so signal keys keep
  // working.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

bool RawKeys::Begin() {
  if (active_) return true;
  if (!isatty(fd_) || tcgetattr(fd_, &saved_) != 0) return false;
  WatchContinueSignal();
  continued_ = ContinueCount();
  const termios raw = RawMode(saved_);
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) return false;
  saved_flags_ = fcntl(fd_, F_GETFL);
  if (saved_flags_ >= 0) fcntl(fd_, F_SETFL, saved_flags_ | O_NONBLOCK);
  active_ = true;
  return true;
}

void RawKeys::ReapplyAfterContinue() {
  if (continued_ == ContinueCount()) return;
  // Recorded before the modes are set, so that a continue arriving in between is caught by the
  // next Read.
  continued_ = ContinueCount();
  const termios raw = RawMode(saved_);
  tcsetattr(fd_, TCSANOW, &raw);
  if (saved_flags_ >= 0) fcntl(fd_, F_SETFL, saved_flags_ | O_NONBLOCK);
}

bool RawKeys::Wait(int timeout_ms, int stop_fd) const {
  if (!active_) return false;
  // poll ignores a negative descriptor, so a stop_fd of -1 never ends the wait.
  pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_fd, POLLIN, 0}};
  return poll(fds, 2, timeout_ms) > 0 && (fds[1].revents & POLLIN) == 0 &&
         (fds[0].revents & POLLIN) != 0;
}

void RawKeys::End() {
  if (!active_) return;
  if (saved_flags_ >= 0) fcntl(fd_, F_SETFL, saved_flags_);
  tcsetattr(fd_, TCSANOW, &saved_);
  active_ = false;
}

std::size_t RawKeys::Read(std::span<char> bytes) {
  if (!active_ || bytes.empty()) return 0;
  ReapplyAfterContinue();
  const ssize_t n = read(fd_, bytes.data(), bytes.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace orvex::console
