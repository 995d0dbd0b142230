// The zoom: the user moves a 300 x 200 box over the picture, and that part
// of the picture is then shown enlarged twice in both directions (600 x
// 400), from where it can be printed. The enlargement replaces the page, so
// the caller keeps a copy of the page (the viewer's scratch file).
#pragma once

#include <cstdint>

namespace orvex {

// The key that ended the zoom: Esc (27) when the box selection was
// abandoned (or the zoom block could not be had, or on an EGA, where
// nothing happens), otherwise the key that ended the enlargement: CR (13),
// "H" (72) or "~" (126).
std::uint8_t ZoomView();

}  // namespace orvex
