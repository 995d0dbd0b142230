// Mirroring the picture in the page, left to right and top to bottom, with
// the fast row read and pixel writes (the one-row image blocks for whole
// rows). Both end with the View Menu.
#pragma once

#include <cstdint>

namespace orvex {

// The rows the picture has in the page: ImageLines, but no more than the
// rows from ImageTop to the page's last (a loaded file may announce more).
std::uint16_t PictureRowsOnPage();

void FlipLeftRight();
// A picture of ImageTop (10) lines or fewer is left as it is, and no menu is
// drawn.
void FlipUpDown();

}  // namespace orvex
