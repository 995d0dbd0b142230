// Keys typed in the terminal while a graphics screen runs without a window:
// standard input in raw, non-blocking mode (only when it is a terminal), its
// bytes decoded into PC key strokes. Ctrl+C still interrupts the program.
#pragma once

#include <termios.h>

#include "platform/pc/keyboard_controller.h"

namespace orvex::display {

class TerminalKeyInput {
 public:
  explicit TerminalKeyInput(int fd);
  ~TerminalKeyInput();
  TerminalKeyInput(const TerminalKeyInput&) = delete;
  TerminalKeyInput& operator=(const TerminalKeyInput&) = delete;

  // Raw mode on (false when the descriptor is not a terminal); End puts the
  // terminal back as it was.
  bool Begin();
  void End();
  bool active() const { return active_; }

  // Types the keys that came since the last call into the keyboard.
  void Poll(pc::KeyboardController& keyboard);

 private:
  int fd_;
  bool active_ = false;
  termios saved_{};
  int saved_flags_ = 0;
};

}  // namespace orvex::display
