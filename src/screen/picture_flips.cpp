/*
 * Mirrors the picture in place on the page through buffers of one row each, both flips taking
 * their row count from PictureRowsOnPage.
 */
#include "screen/picture_flips.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/graph/graph.h"
#include "screen/fast_pixels.h"
#include "screen/key_menu.h"
#include "screen/screen_state.h"
#include "screen/view_menu.h"

namespace orvex {
namespace {

constexpr std::string_view kWorkingMenu = "Working : ~Please wait.~";

}  // namespace

std::uint16_t PictureRowsOnPage() {
  // The floor of 0 keeps a negative count from wrapping in the unsigned result; 800 page rows with
  // ImageTop 10 leave at most 790.
  const int page_rows = std::max(graph::GetMaxY() + 1 - static_cast<int>(ImageTop), 0);
  return static_cast<std::uint16_t>(std::min<int>(ImageLines, page_rows));
}

void FlipLeftRight() {
  DrawKeyMenu(0, 0, kWorkingMenu);
  const auto max_x = static_cast<std::uint16_t>(graph::GetMaxX());
  const int end_row = ImageTop + PictureRowsOnPage();
  PixelRow row;
  for (int y = ImageTop; y < end_row; ++y) {
    const auto page_row = static_cast<std::uint16_t>(y);
    // The whole row is buffered before the first write, so no overwritten pixel is read back: with
    // max_x 639, x = 639 takes pixels[0].
    ReadPixelRow(ImageLeft, page_row, max_x, row);
    for (int x = max_x; x >= ImageLeft; --x)
      PutPixelFast(static_cast<std::uint16_t>(x), page_row,
                   row.pixels[static_cast<std::size_t>(max_x - x)]);
  }
  ShowViewMenu();
}

void FlipUpDown() {
  if (ImageLines <= ImageTop) return;
  DrawKeyMenu(0, 0, kWorkingMenu);
  const int max_x = graph::GetMaxX();
  const int lines = PictureRowsOnPage();
  const unsigned block_size = graph::ImageSize(ImageLeft, 0, max_x, 0);
  std::vector<std::uint8_t> upper(block_size);
  std::vector<std::uint8_t> lower(block_size);
  // Half the rows suffice, as each step swaps two: with ImageTop 10 and 400 lines, first 10 and
  // 409, last 209 and 210. An odd middle row stays.
  for (int i = 0; i < lines / 2; ++i) {
    const int a = ImageTop + i;
    const int b = ImageTop + lines - 1 - i;
    graph::GetImage(ImageLeft, a, max_x, a, upper.data());
    graph::GetImage(ImageLeft, b, max_x, b, lower.data());
    graph::PutImage(ImageLeft, a, lower.data(), graph::PutOp::kCopy);
    graph::PutImage(ImageLeft, b, upper.data(), graph::PutOp::kCopy);
  }
  ShowViewMenu();
}

}  // namespace orvex
