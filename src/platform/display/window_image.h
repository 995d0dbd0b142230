// What the window shows: the monitor's frame scaled to fit with the 4:3
// shape of the monitor (black bars around it), nearest pixel, as 32-bit
// 0x00RRGGBB pixels of the window's size. It is kept up to date row by row:
// only the window rows that show a frame row which changed are drawn again,
// so a capture that adds a line at a time costs a few rows per refresh, not
// a whole scaled window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/frame.h"

namespace orvex::display {

// Where the frame lies in a window of this size.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
WindowRect FitFrame(int window_width, int window_height);

// Window rows [first, end).
struct RowSpan {
  int first = 0;
  int end = 0;
};

struct WindowImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, 0x00RRGGBB
  Frame shown;                        // the frame the pixels show
};

// Brings `image` up to `frame` for a window of the given size: all of it when
// `whole` is set, the window's size or the frame's size changed; otherwise
// only the rows showing frame rows that differ from the frame shown. Returns
// the window rows drawn, in order, neighbours merged.
std::vector<RowSpan> UpdateWindowImage(const Frame& frame, int window_width, int window_height,
                                       bool whole, WindowImage& image);

}  // namespace orvex::display
