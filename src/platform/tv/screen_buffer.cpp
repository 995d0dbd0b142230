/*
 * Sizes, clears and reads out the cell grid, whose storage is kept at exactly width times height
 * cells.
 */
#include "platform/tv/screen_buffer.h"

#include <algorithm>

namespace orvex::tv {

void ScreenBuffer::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Every cell is reset, so nothing drawn earlier survives a resize.
  cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{});
}

void ScreenBuffer::Fill(Cell cell) {
  std::fill(cells_.begin(), cells_.end(), cell);
}

std::string ScreenBuffer::RowText(int y) const {
  std::string text;
  if (y < 0 || y >= height_) return text;
  text.reserve(static_cast<std::size_t>(width_));
  for (int x = 0; x < width_; ++x)
    text.push_back(static_cast<char>(At(x, y).ch));
  return text;
}

}  // namespace orvex::tv
