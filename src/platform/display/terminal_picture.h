// A frame drawn in a terminal: where it stands (the largest 4:3 area of
// whole cells, centred, above the terminal's last row, or last two for a
// sixel image, so that drawing never scrolls it), what the terminal shows of it, and the bytes that
// bring the terminal up to a new frame. Only the bands of cell rows that show frame rows which
// changed are drawn again: a capture that adds a row at a time sends one band of one or two cell
// rows. A new size, or Invalidate, draws the whole picture on a cleared screen.
//
// The picture is scaled to the terminal's pixels (nearest pixel): the cells'
// pixel size when the terminal tells it, else an assumed cell of 10 x 20.
#pragma once

#include <string>
#include <vector>

#include "platform/console/console_backend.h"
#include "platform/display/frame.h"
#include "platform/display/terminal_graphics.h"
#include "platform/display/window_image.h"

namespace orvex::display {

struct PictureLayout {
  int column = 0;  // the top-left cell, from 0
  int row = 0;
  int columns = 0;
  int rows = 0;
  int cell_width_px = 0;
  int cell_height_px = 0;
  int width_px() const { return columns * cell_width_px; }
  int height_px() const { return rows * cell_height_px; }
  bool operator==(const PictureLayout&) const = default;
};

// Where a picture stands in a terminal of this size; no rows or columns when
// it is too small to hold one.
PictureLayout LayoutPicture(const console::TerminalSize& size, TerminalGraphics way);

// What an update may draw: every changed band, or only the lowest changed
// cell row (where a capture's newest line is) while the rest waits.
enum class DrawScope { kAll, kNewestRow };

class TerminalPicture {
 public:
  TerminalPicture(TerminalGraphics way, CellColours colours) : way_(way), colours_(colours) {}

  // The bytes that make the terminal show `frame`, or the part of it that
  // `scope` allows (a new size draws everything); empty when it shows it
  // already. What is left out is drawn by a later update.
  std::string Update(const Frame& frame, const console::TerminalSize& size,
                     DrawScope scope = DrawScope::kAll);
  // The next Update draws everything (the terminal's screen was someone
  // else's meanwhile).
  void Invalidate() { valid_ = false; }
  // The bytes that take the picture off the screen.
  std::string Clear() const;

  TerminalGraphics way() const { return way_; }
  const PictureLayout& layout() const { return layout_; }
  // The cell rows of the picture (from its first) that the last Update drew,
  // and whether it drew everything.
  const std::vector<RowSpan>& last_bands() const { return last_bands_; }
  bool last_whole() const { return last_whole_; }

 private:
  void Scale(const Frame& frame, const std::vector<bool>& changed_rows);
  std::string DrawBand(RowSpan band);

  TerminalGraphics way_;
  CellColours colours_;
  bool valid_ = false;
  console::TerminalSize size_;
  PictureLayout layout_;
  Frame shown_;   // the frame the terminal shows
  Frame scaled_;  // it in the terminal's pixels, a sixel row taller
  std::vector<RowSpan> last_bands_;
  bool last_whole_ = false;
};

}  // namespace orvex::display
