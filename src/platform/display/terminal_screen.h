// A graphics episode drawn in the terminal the program runs in: the
// terminal's alternate screen without a cursor while it lasts, the frame
// drawn there when it changed, at most ten times a second, and the terminal
// given back as it was at the end (the text screens come back as they were).
// A terminal that has not taken the last picture yet (a slow link) is sent
// the rest before anything new is drawn, and the pictures keep to about
// 96 KB a second on average, so that the station works over a slow SSH
// link: after a large draw (a capture scrolling the page draws the whole
// picture again for every line, some 400 KB as sixel), the next whole one
// waits its share of that, and meanwhile only the lowest changed cell row,
// where a capture's newest line is, is drawn as it changes. After Ctrl+Z and fg, or a resize,
// the whole picture is drawn again. All of it goes through the console.
#pragma once

#include <cstdint>

#include "platform/console/console.h"
#include "platform/display/frame.h"
#include "platform/display/terminal_graphics.h"
#include "platform/display/terminal_picture.h"

namespace orvex::display {

// Asks the terminal which way it draws pictures (the console's key reader
// must run); keys typed meanwhile are kept for the key reader.
TerminalGraphics AskTerminalGraphics(console::Console& console);

class TerminalScreen {
 public:
  static constexpr std::int64_t kDrawIntervalNs = 1'000'000'000 / 10;
  static constexpr std::int64_t kBytesPerSecond = 96 * 1000;

  TerminalScreen(console::Console& console, TerminalGraphics way, CellColours colours);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Whether a draw may come at time `now_ns`: a tenth of a second after the
  // last look, once the terminal has taken it.
  bool Due(std::int64_t now_ns);
  // Brings the terminal up to `frame` if a draw is due.
  void Show(const Frame& frame, std::int64_t now_ns);

  const TerminalPicture& picture() const { return picture_; }
  int draws() const { return draws_; }

 private:
  console::Console& console_;
  TerminalPicture picture_;
  std::int64_t next_look_ns_ = 0;
  std::int64_t next_whole_ns_ = 0;  // when the bytes sent so far have had their share
  bool looked_ = false;
  std::uint32_t continued_ = 0;
  int draws_ = 0;
};

}  // namespace orvex::display
