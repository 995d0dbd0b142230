/*
 * Screen and progress text go through stdio streams that may be null, and each operation flushes
 * its stream so the text shows before the program goes on; keys are left to the RawKeys member,
 * built on the input descriptor of the same streams.
 */
#include "platform/console/plain_terminal.h"

#include <unistd.h>

namespace orvex::console {
namespace {

constexpr const char* kClearScreen = "\x1b[H\x1b[2J";  // cursor home, erase the display
constexpr const char* kLineStart = "\r\x1b[K";         // column 1, erase to the line's end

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
