/*
 * Switches a terminal to unbuffered, unechoed input between Begin and End, and turns the bytes
 * each Poll finds into strokes on the emulated keyboard.
 */
#include "platform/display/terminal_key_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "platform/display/terminal_keys.h"

namespace orvex::display {

TerminalKeyInput::TerminalKeyInput(int fd) : fd_(fd) {}

TerminalKeyInput::~TerminalKeyInput() {
  End();
}

bool TerminalKeyInput::Begin() {
  if (active_) return true;
  if (!isatty(fd_) || tcgetattr(fd_, &saved_) != 0) return false;
  termios raw = saved_;
  // Without ICRNL the Enter key arrives as CR, and without IXON Ctrl+S and Ctrl+Q arrive as bytes
  // instead of stopping the output. ISIG is left alone, which keeps Ctrl+C working.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) return false;
  // The flags belong to the open file, which other processes may share, so End has to put them
  // back.
  saved_flags_ = fcntl(fd_, F_GETFL);
  if (saved_flags_ >= 0) fcntl(fd_, F_SETFL, saved_flags_ | O_NONBLOCK);
  active_ = true;
  return true;
}

void TerminalKeyInput::End() {
  if (!active_) return;
  if (saved_flags_ >= 0) fcntl(fd_, F_SETFL, saved_flags_);
  tcsetattr(fd_, TCSANOW, &saved_);
  active_ = false;
}

void TerminalKeyInput::Poll(pc::KeyboardController& keyboard) {
  if (!active_) return;
  std::array<char, 64> buffer{};
  const ssize_t n = read(fd_, buffer.data(), buffer.size());
  if (n <= 0) return;
  for (const TypedKey& typed : DecodeTerminalKeys(std::string_view(buffer.data(), n))) {
    TypeKey(keyboard, typed);
  }
}

}  // namespace orvex::display
