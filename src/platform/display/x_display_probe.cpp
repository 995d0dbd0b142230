#include "platform/display/x_display_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace orvex::display {
namespace {

constexpr int kFirstTcpPort = 6000;
constexpr std::string_view kSocketDir = "/tmp/.X11-unix/X";
// Connection set-up, little-endian: byte order 'l', protocol 11.0, no
// authorisation name or data.
constexpr std::array<std::uint8_t, 12> kSetup = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

std::int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// "host:n.s" into host and n; false when there is no display number.
bool SplitDisplay(std::string_view display, std::string& host, int& number) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos || colon + 1 >= display.size()) return false;
  host.assign(display.substr(0, colon));
  number = 0;
  std::size_t at = colon + 1;
  const std::size_t start = at;
  while (at < display.size() && display[at] >= '0' && display[at] <= '9')
    number = number * 10 + (display[at++] - '0');
  return at > start;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Waits for `events` on a non-blocking socket until the deadline.
bool WaitFor(int fd, short events, std::int64_t deadline_ms) {
  for (;;) {
    const std::int64_t left = deadline_ms - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready > 0) return (p.revents & events) != 0 || (p.revents & (POLLHUP | POLLERR)) != 0;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// A non-blocking connect; false when it failed at once or in time.
bool Connect(int fd, const sockaddr* address, socklen_t length, std::int64_t deadline_ms) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  if (connect(fd, address, length) == 0) return true;
  if (errno != EINPROGRESS && errno != EAGAIN) return false;
  if (!WaitFor(fd, POLLOUT, deadline_ms)) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

int ConnectUnix(int number, std::int64_t deadline_ms) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = std::string(kSocketDir) + std::to_string(number);
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (!Connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address, deadline_ms)) {
    close(fd);
    return -1;
  }
  return fd;
}

int ConnectTcp(const std::string& host, int number, std::int64_t deadline_ms) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(kFirstTcpPort + number);
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd >= 0 && !Connect(fd, a->ai_addr, a->ai_addrlen, deadline_ms)) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

}  // namespace

Status XDisplayAnswers(std::string_view display, int timeout_ms) {
  std::string host;
  int number = 0;
  if (!SplitDisplay(display, host, number))
    return Status::Failed("DISPLAY '" + std::string(display) + "' names no display");
  const std::int64_t deadline = NowMs() + timeout_ms;
  const bool local = host.empty() || host == "unix";
  const Fd fd(local ? ConnectUnix(number, deadline) : ConnectTcp(host, number, deadline));
  if (fd.get() < 0) return Status::Failed("no X server at " + std::string(display));
  if (XConnectionAnswers(fd.get(), static_cast<int>(std::max<std::int64_t>(0, deadline - NowMs()))))
    return {};
  return Status::Failed("the X server at " + std::string(display) + " does not answer");
}

bool XConnectionAnswers(int fd, int timeout_ms) {
  const std::int64_t deadline = NowMs() + timeout_ms;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::size_t sent = 0;
  while (sent < kSetup.size()) {
    const ssize_t n = send(fd, kSetup.data() + sent, kSetup.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  std::uint8_t answer = 0;
  return WaitFor(fd, POLLIN, deadline) && recv(fd, &answer, 1, 0) == 1;
}

}  // namespace orvex::display
