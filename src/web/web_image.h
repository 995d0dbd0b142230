// A picture as the web view encodes it: rows of 8-bit values, each a grey
// level (0 black .. 255 white) or an index into the palette, or three bytes
// of red, green and blue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::web {

enum class PixelKind { kGrey, kIndexed, kRgb };

struct WebImage {
  PixelKind kind = PixelKind::kGrey;
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint8_t> pixels;                  // row after row, no padding
  std::vector<std::array<std::uint8_t, 3>> palette;  // kIndexed: at most 256 entries
};

// Reads a picture file of the archive (FIG, GIF, TIF or PNG) into an image.
// False with `error` set. The server calls it for one picture at a time.
using PictureDecoder =
    std::function<bool(const std::string& path, WebImage& image, std::string& error)>;

}  // namespace orvex::web
