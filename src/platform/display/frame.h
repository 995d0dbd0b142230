// A picture as a monitor shows it: width x height pixels of 8-bit red,
// green and blue, top row first, three bytes per pixel with no padding (the
// layout of SDL's RGB24 and of an 8-bit RGB PNG row).
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::display {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};
static_assert(sizeof(Rgb) == 3, "frames are packed RGB24");

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // width * height, row by row

  void Resize(int new_width, int new_height) {
    width = new_width;
    height = new_height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgb{});
  }
  const Rgb& At(int x, int y) const { return pixels[Index(x, y)]; }
  Rgb& At(int x, int y) { return pixels[Index(x, y)]; }
  const Rgb* Row(int y) const { return pixels.data() + Index(0, y); }
  Rgb* Row(int y) { return pixels.data() + Index(0, y); }
  int row_bytes() const { return width * static_cast<int>(sizeof(Rgb)); }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

}  // namespace orvex::display
