// A picture of 256 greys as an 8-bit grey PNG, with the shape of its
// pixels in the file (pHYs, unit unknown), so that a viewer that honours
// it shows the picture in its true proportions: the full-resolution
// picture of a reception, whose pixels are as wide as IOC x pi makes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status/status.h"

namespace orvex {

struct GreyPicture {
  int width = 0;
  std::vector<std::vector<std::uint8_t>> rows;  // each `width` long, top first
  double pixel_aspect = 1;                      // a pixel's width over its height
};

// Written whole by the station's rule for writers; the failure in words
// ("access denied (5)", libpng's).
Status WriteGreyPng(const std::string& path, const GreyPicture& picture);

}  // namespace orvex
