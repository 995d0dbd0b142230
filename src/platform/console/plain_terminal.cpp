#include "platform/console/plain_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orvex::console {
namespace {

constexpr const char* kClearScreen = "\x1b[H\x1b[2J";  // cursor home, erase the display
constexpr const char* kLineStart = "\r\x1b[K";         // column 1, erase to the line's end

// One write at a time: the terminal takes what it has room for.
constexpr std::size_t kWriteChunk = 16 * 1024;

// The null test comes first because fileno needs an open stream.
bool IsTerminal(std::FILE* stream) {
  return stream != nullptr && isatty(fileno(stream));
}

}  // namespace

PlainTerminal::PlainTerminal(TerminalStreams streams)
    : streams_(streams), keys_(streams.input_fd) {}

void PlainTerminal::Clear() {
  if (!IsTerminal(streams_.output)) return;
  std::fputs(kClearScreen, streams_.output);
  std::fflush(streams_.output);
}

void PlainTerminal::Suspend() {
  if (streams_.output) std::fflush(streams_.output);
  if (streams_.progress) std::fflush(streams_.progress);
}

bool PlainTerminal::ShowsProgressLine() const {
  return IsTerminal(streams_.progress);
}

void PlainTerminal::ShowProgress(std::string_view line) {
  if (!streams_.progress) return;
  std::fputs(kLineStart, streams_.progress);
  // Written by length, since a string_view need not end in a null character.
  std::fwrite(line.data(), 1, line.size(), streams_.progress);
  std::fflush(streams_.progress);
}

void PlainTerminal::EndProgress() {
  if (!streams_.progress) return;
  std::fputc('\n', streams_.progress);
  std::fflush(streams_.progress);
}

}  // namespace orvex::console

namespace orvex::console {

bool PlainTerminal::Size(TerminalSize& size) {
  if (!IsTerminal(streams_.output)) return false;
  winsize ws{};
  if (ioctl(fileno(streams_.output), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return false;
  size = TerminalSize{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
  return true;
}

std::size_t PlainTerminal::Write(std::string_view bytes) {
  if (!streams_.output || bytes.empty()) return 0;
  std::fflush(streams_.output);
  const int fd = fileno(streams_.output);
  // Without waiting: the descriptor (often the one open file of the terminal
  // that standard input shares) is non-blocking only for these writes.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const std::size_t chunk = std::min(kWriteChunk, bytes.size() - written);
    const ssize_t n = write(fd, bytes.data() + written, chunk);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // full for now (EAGAIN), or gone
    }
  }
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
  return written;
}

bool PlainTerminal::WaitWritable(int timeout_ms, int stop_fd) {
  if (!streams_.output) return false;
  pollfd fds[2] = {{fileno(streams_.output), POLLOUT, 0}, {stop_fd, POLLIN, 0}};
  return poll(fds, 2, timeout_ms) > 0 && (fds[1].revents & POLLIN) == 0 &&
         (fds[0].revents & POLLOUT) != 0;
}

}  // namespace orvex::console
