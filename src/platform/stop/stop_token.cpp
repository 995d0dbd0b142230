/*
 * Keeps one stop in an atomic flag, a signal number and an eventfd. Request sets the flag before
 * it writes the eventfd, so a woken waiter finds it set. Clear drains the eventfd and then resets
 * both values.
 */
#include "platform/stop/stop_token.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace orvex::stop {

StopToken::StopToken() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopToken::~StopToken() {
  if (fd_ >= 0) close(fd_);
}

void StopToken::Request(int signal_number) noexcept {
  int none = 0;
  if (signal_number != 0)
    signal_.compare_exchange_strong(none, signal_number, std::memory_order_relaxed);
  if (stopped_.exchange(true, std::memory_order_acq_rel)) return;
  if (fd_ < 0) return;
  // write() is safe in a signal handler; errno is the interrupted code's.
  const int saved_errno = errno;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
  errno = saved_errno;
}

void StopToken::Clear() {
  if (fd_ >= 0) {
    std::uint64_t count = 0;
    // The descriptor is non-blocking, so this returns at once when no request has written to it.
    [[maybe_unused]] const ssize_t drained = read(fd_, &count, sizeof count);
  }
  signal_.store(0, std::memory_order_relaxed);
  stopped_.store(false, std::memory_order_release);
}

}  // namespace orvex::stop
