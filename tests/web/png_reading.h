// Reading back the PNG the web view sends (libpng), to look at its size and
// its pixels in grey.
#pragma once

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvex::test {

struct GreyPicture {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint8_t> pixels;  // empty when the bytes are no PNG
  std::uint8_t At(std::size_t x, std::size_t y) const { return pixels[y * width + x]; }
};

inline GreyPicture ReadGreyPng(const std::string& bytes) {
  GreyPicture picture;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.pixels = std::move(pixels);
  return picture;
}

}  // namespace orvex::test
