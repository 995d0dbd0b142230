// The text screen as cells: what the views draw into, and what the terminal
// was last sent. Row-major, width x height.
#pragma once

#include <string>
#include <vector>

#include "platform/tv/cell.h"
#include "platform/tv/geometry.h"

namespace orvex::tv {

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int width, int height) { Resize(width, height); }

  void Resize(int width, int height);
  void Fill(Cell cell);
  int width() const { return width_; }
  int height() const { return height_; }
  Point size() const { return {width_, height_}; }
  Cell& At(int x, int y) { return cells_[Index(x, y)]; }
  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  const Cell* Row(int y) const { return &cells_[Index(0, y)]; }
  // The characters of row `y` (code page 437).
  std::string RowText(int y) const;
  bool operator==(const ScreenBuffer&) const = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace orvex::tv
