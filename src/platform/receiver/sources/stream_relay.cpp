/*
 * Copies a descriptor's bytes into a socket pair on a thread, so that a reader blocked on the
 * other end can be released. Run reads a chunk and Pass sends it whole before the next is read,
 * and each waits in poll on its own descriptor together with the two stop tokens. The thread alone
 * closes the writing end, which is how the reader learns that nothing more comes.
 */
#include "platform/receiver/sources/stream_relay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/stop/stop_wait.h"

namespace orvex::receiver {
namespace {

constexpr std::size_t kChunkBytes = 16384;

}  // namespace

std::unique_ptr<StreamRelay> StreamRelay::Start(int input_fd, const stop::StopToken* stop,
                                                Status& error) {
  int ends[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = Status::FromErrno(errno, "cannot relay the input");
    close(input_fd);
    return nullptr;
  }
  shutdown(ends[0], SHUT_WR);
  shutdown(ends[1], SHUT_RD);
  return std::unique_ptr<StreamRelay>(new StreamRelay(input_fd, ends[0], ends[1], stop));
}

StreamRelay::StreamRelay(int input_fd, int reading_end, int writing_end,
                         const stop::StopToken* stop)
    : input_(input_fd), reading_end_(reading_end), writing_end_(writing_end), stop_(stop) {
  thread_ = std::thread([this] { Run(); });
}

StreamRelay::~StreamRelay() {
  // The thread may be waiting on the input, so it is asked to quit and joined before the input is
  // closed.
  quit_.Request();
  thread_.join();
  if (reading_end_ >= 0) close(reading_end_);
  close(input_);
}

int StreamRelay::TakeReadingEnd() {
  const int end = reading_end_;
  reading_end_ = -1;
  return end;
}

bool StreamRelay::Ending() const {
  return quit_.stopped() || (stop_ != nullptr && stop_->stopped());
}

bool StreamRelay::Pass(const char* bytes, std::size_t size) {
  while (size > 0) {
    // poll passes over a negative descriptor, so -1 is used when there is no stop token.
    pollfd entries[3] = {{writing_end_, POLLOUT, 0},
                         {stop_ != nullptr ? stop_->fd() : -1, POLLIN, 0},
                         {quit_.fd(), POLLIN, 0}};
    if (poll(entries, 3, -1) < 0 && errno != EINTR) return false;
    if (Ending()) return false;
    if ((entries[0].revents & POLLOUT) == 0) {
      if ((entries[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
      continue;
    }
    // MSG_NOSIGNAL: a reader that has gone gives EPIPE, not SIGPIPE.
    const ssize_t sent = send(writing_end_, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return false;
    }
    // A full socket may take less than asked: of 16384 bytes, 10000 go and the loop sends the
    // other 6384.
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

void StreamRelay::Run() {
  std::array<std::byte, kChunkBytes> chunk;
  for (;;) {
    // The relay's own end counts as a stop of its reads.
    if (Ending()) break;
    pollfd entries[3] = {{input_, POLLIN, 0},
                         {stop_ != nullptr ? stop_->fd() : -1, POLLIN, 0},
                         {quit_.fd(), POLLIN, 0}};
    if (poll(entries, 3, -1) < 0) {
      if (errno == EINTR) continue;
      input_error_ = errno;
      break;
    }
    if (Ending()) break;
    // Hang-up and error events go on to read too: it takes the bytes still waiting, then gives 0
    // or the errno.
    if (entries[0].revents == 0) continue;
    const ssize_t got = read(input_, chunk.data(), chunk.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      input_error_ = errno;
      break;
    }
    if (!Pass(reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(got))) break;
  }
  // input_error_ is stored before this, so a reader that sees the end already finds the reason.
  close(writing_end_);
  writing_end_ = -1;
}

}  // namespace orvex::receiver
