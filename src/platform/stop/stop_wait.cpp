#include "platform/stop/stop_wait.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace orvex::stop {
namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr short kEnded = POLLHUP | POLLERR | POLLNVAL;

bool Stopped(const StopToken* token) {
  return token != nullptr && token->stopped();
}

// The stop's descriptor as poll's second entry; none (-1, ignored by poll)
// without a token.
pollfd StopEntry(const StopToken* token) {
  return {token != nullptr ? token->fd() : -1, POLLIN, 0};
}

}  // namespace

Ready WaitReadable(const StopToken* token, int fd, int timeout_ms) {
  for (;;) {
    if (Stopped(token)) return Ready::kStopped;
    pollfd entries[2] = {{fd, POLLIN, 0}, StopEntry(token)};
    const int ready = poll(entries, 2, timeout_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;  // a signal: the loop looks at the stop again
      return Ready::kFailed;
    }
    if (Stopped(token)) return Ready::kStopped;
    if (ready == 0) return Ready::kTimedOut;
    if ((entries[0].revents & (POLLIN | kEnded)) != 0) return Ready::kReadable;
  }
}

bool SleepUnlessStopped(const StopToken* token, std::int64_t nanoseconds) {
  if (Stopped(token)) return false;
  if (nanoseconds <= 0) return true;
  timespec left{static_cast<time_t>(nanoseconds / kNanosPerSecond),
                static_cast<long>(nanoseconds % kNanosPerSecond)};
  pollfd entry = StopEntry(token);
  // A signal cuts the sleep short; the caller's loop sleeps again if it
  // must, as after any early wake-up.
  ppoll(&entry, 1, &left, nullptr);
  return !Stopped(token);
}

ReadResult ReadUnlessStopped(const StopToken* token, int fd, std::span<std::byte> buffer) {
  for (;;) {
    switch (WaitReadable(token, fd, -1)) {
      case Ready::kStopped:
        return {ReadResult::Kind::kStopped};
      case Ready::kFailed:
        return {ReadResult::Kind::kFailed, 0, errno};
      case Ready::kTimedOut:
      case Ready::kReadable:
        break;
    }
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got > 0) return {ReadResult::Kind::kData, static_cast<std::size_t>(got)};
    if (got == 0) return {ReadResult::Kind::kEnd};
    // Nothing yet after all (a non-blocking FIFO before its writer wrote),
    // or a signal: wait again.
    if (errno == EAGAIN || errno == EINTR) continue;
    return {ReadResult::Kind::kFailed, 0, errno};
  }
}

}  // namespace orvex::stop
