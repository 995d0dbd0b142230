/*
 * Keeps a scaled copy of the frame in window pixels and reports which window rows were redrawn.
 * UpdateWindowImage decides between a full redraw and a comparison with the frame last shown,
 * marks the changed frame rows, then walks the window rows of the rectangle from FitFrame and
 * redraws those whose source row is marked. The image passed in carries the state from call to
 * call, so the same one must be used for the same window.
 */
#include "platform/display/window_image.h"

#include <algorithm>
#include <cstring>

namespace orvex::display {
namespace {

// The monitor's shape: a 640 x 350 EGA frame fills a 4:3 screen as a
// 640 x 480 VGA frame does.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;

std::uint32_t Packed(Rgb colour) {
  return static_cast<std::uint32_t>(colour.red) << kRedShift |
         static_cast<std::uint32_t>(colour.green) << kGreenShift | colour.blue;
}

bool SameSize(const Frame& a, const Frame& b) {
  return a.width == b.width && a.height == b.height;
}

}  // namespace

// Tries the full width first and falls back to the full height. A 1000 x 600 window would need 750
// rows, so it gets 800 x 600 at x = 100, y = 0.
WindowRect FitFrame(int window_width, int window_height) {
  int width = window_width;
  int height = window_width * kAspectHeight / kAspectWidth;
  if (height > window_height) {
    height = window_height;
    width = window_height * kAspectWidth / kAspectHeight;
  }
  return WindowRect{(window_width - width) / 2, (window_height - height) / 2, width, height};
}

std::vector<RowSpan> UpdateWindowImage(const Frame& frame, int window_width, int window_height,
                                       bool whole, WindowImage& image) {
  std::vector<RowSpan> drawn;
  if (window_width <= 0 || window_height <= 0 || frame.width <= 0 || frame.height <= 0)
    return drawn;
  // The old pixels are laid out for the old width, so a new size leaves nothing to reuse.
  if (image.width != window_width || image.height != window_height) {
    image.width = window_width;
    image.height = window_height;
    whole = true;
  }
  whole = whole || !SameSize(frame, image.shown);
  if (whole) {
    // Zero is black, so this clears the bars as well as the old picture.
    image.pixels.assign(
        static_cast<std::size_t>(window_width) * static_cast<std::size_t>(window_height), 0);
    image.shown = frame;
  }

  const auto row_bytes = static_cast<std::size_t>(frame.row_bytes());
  std::vector<bool> changed(static_cast<std::size_t>(frame.height), whole);
  if (!whole) {
    bool any = false;
    for (int y = 0; y < frame.height; ++y) {
      if (std::memcmp(frame.Row(y), image.shown.Row(y), row_bytes) == 0) continue;
      changed[static_cast<std::size_t>(y)] = true;
      // The copy must follow every change at once, because the next call compares against it to
      // find what is new.
      std::memcpy(image.shown.Row(y), frame.Row(y), row_bytes);
      any = true;
    }
    if (!any) return drawn;
  }

  const WindowRect target = FitFrame(window_width, window_height);
  // The source column of each window column, worked out once for all rows. With 640 pixels across
  // 800 columns, column 799 maps to 639, the last pixel.
  std::vector<int> columns(static_cast<std::size_t>(target.width));
  for (int x = 0; x < target.width; ++x)
    columns[static_cast<std::size_t>(x)] = x * frame.width / target.width;
  int previous_source = -1;
  for (int row = 0; row < target.height; ++row) {
    // Source rows never go backwards, so window rows showing the same frame row are neighbours. At
    // 350 rows over 600, window rows 0 and 1 show frame row 0 and window row 2 shows frame row 1.
    const int source = row * frame.height / target.height;
    if (!changed[static_cast<std::size_t>(source)]) continue;
    const int y = target.y + row;
    std::uint32_t* out = image.pixels.data() + y * window_width + target.x;
    if (source == previous_source) {
      // The row above shows the same frame row and was drawn just now.
      std::copy_n(out - window_width, target.width, out);
    } else {
      const Rgb* in = frame.Row(source);
      for (int x = 0; x < target.width; ++x)
        out[x] = Packed(in[columns[static_cast<std::size_t>(x)]]);
    }
    previous_source = source;
    if (!drawn.empty() && drawn.back().end == y) {
      drawn.back().end = y + 1;
    } else {
      drawn.push_back(RowSpan{y, y + 1});
    }
  }
  if (whole) drawn.assign(1, RowSpan{0, window_height});  // the black bars too
  return drawn;
}

}  // namespace orvex::display
