// What the tests of the viewer, the zoom and the palette editor look at: the
// rendered frame against the page it should show, the key-menu rows against
// a menu text, the DAC's palette, and a look at the screen part-way through
// a run of scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "platform/display/renderer.h"
#include "platform/pc/machine.h"
#include "screen/key_menu.h"
#include "settings/rgb_palette.h"
#include "support/headless_station.h"

namespace orvex::test {

inline constexpr int kMenuRows = 10;
inline constexpr int kVgaScreenLines = 480;
inline constexpr int kVgaSplitLines = 470;  // lines 0..469 above the split

// A picture in which every row and every pixel differ from their
// neighbours, so a window one row or one pixel off shows up.
inline int Pattern(int x, int y) {
  return ((x * 7) ^ (y * 13) ^ (x * y / 5)) & 15;
}

// Whether the frame shows the page from pixel (x, y) on (the page taken as
// one run of pixels, row after row), with page rows 0..9 on the last ten
// lines when the split is on.
inline ::testing::AssertionResult ShowsWindow(const HeadlessStation& station,
                                              const display::Frame& frame, int x, int y,
                                              bool split_on) {
  const auto colours = display::OutputColours(station.card());
  const int picture_lines = split_on ? frame.height - kMenuRows : frame.height;
  for (int line = 0; line < frame.height; ++line) {
    const long first = line < picture_lines ? static_cast<long>(y + line) * kPageWidth + x
                                            : static_cast<long>(line - picture_lines) * kPageWidth;
    for (int column = 0; column < frame.width; ++column) {
      const long p = first + column;
      const int colour = station.PagePixel(static_cast<int>(p % kPageWidth),
                                           static_cast<int>(p / kPageWidth % kPageHeight));
      if (!(frame.At(column, line) == colours[static_cast<std::size_t>(colour)])) {
        return ::testing::AssertionFailure()
               << "screen line " << line << " differs at x " << column << " from the window (" << x
               << ", " << y << ")" << (split_on ? " with the split" : " without the split");
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Key-menu rows 0..9 of the page, pixel by pixel.
using MenuRows = std::vector<int>;

inline MenuRows ReadMenuRows(const HeadlessStation& station) {
  MenuRows rows;
  for (int y = 0; y < kMenuRows; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      rows.push_back(station.PagePixel(x, y));
  return rows;
}

// The key-menu rows as DrawKeyMenu draws `text`. Drawn into the page and
// taken off again before the screen under test runs, so that a look during
// the run only reads.
inline MenuRows MenuRowsOf(HeadlessStation& station, std::string_view text) {
  const MenuRows before = ReadMenuRows(station);
  DrawKeyMenu(0, 0, text);
  const MenuRows drawn = ReadMenuRows(station);
  for (int y = 0; y < kMenuRows; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      station.SetPagePixel(x, y, before[static_cast<std::size_t>(y * kPageWidth + x)]);
  return drawn;
}

// Runs `look` once, at the first moment the program idles at or after
// machine time `at`. Keys typed before have been handled by then (on
// virtual time they take far less); the next key is typed at or after `at`.
class LookAt {
 public:
  LookAt(pc::Machine& machine, pc::MachineTime at, std::function<void()> look)
      : machine_(machine), at_(at), look_(std::move(look)) {
    hook_ = machine_.AddIdleHook([this] {
      if (done_ || machine_.Now() < at_) return;
      done_ = true;
      look_();
    });
  }
  ~LookAt() { machine_.RemoveIdleHook(hook_); }
  LookAt(const LookAt&) = delete;
  LookAt& operator=(const LookAt&) = delete;

  bool done() const { return done_; }

 private:
  pc::Machine& machine_;
  pc::MachineTime at_;
  std::function<void()> look_;
  int hook_ = 0;
  bool done_ = false;
};

}  // namespace orvex::test
