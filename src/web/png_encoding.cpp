/*
 * Encodes grey, RGB and palette images as PNG in memory, and makes reduced copies by averaging
 * blocks of pixels. The encoder checks the image, describes it to libpng's simplified interface
 * and lets libpng run twice, once to measure and once to write. The shrinker reads every source
 * pixel as a colour, whatever its kind, and returns a grey or RGB image that the encoder can take.
 */
#include "web/png_encoding.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace orvex::web {
namespace {

constexpr std::size_t kMaxPaletteEntries = 256;

bool GreyPalette(const WebImage& image) {
  return std::all_of(
      image.palette.begin(), image.palette.end(),
      [](const std::array<std::uint8_t, 3>& c) { return c[0] == c[1] && c[1] == c[2]; });
}

std::size_t Channels(PixelKind kind) {
  return kind == PixelKind::kRgb ? 3 : 1;
}

// The colour of one pixel.
std::array<std::uint8_t, 3> ColourAt(const WebImage& image, std::size_t offset) {
  // The offset counts pixels, not bytes, hence the factor of 3 for RGB. A palette index past the
  // end reads as black.
  switch (image.kind) {
    case PixelKind::kGrey: {
      const std::uint8_t v = image.pixels[offset];
      return {v, v, v};
    }
    case PixelKind::kIndexed: {
      const std::uint8_t index = image.pixels[offset];
      return index < image.palette.size() ? image.palette[index]
                                          : std::array<std::uint8_t, 3>{0, 0, 0};
    }
    case PixelKind::kRgb:
      return {image.pixels[offset * 3], image.pixels[offset * 3 + 1], image.pixels[offset * 3 + 2]};
  }
  return {0, 0, 0};
}

}  // namespace

bool EncodePng(const WebImage& image, std::string& png, std::string& error) {
  const std::size_t channels = Channels(image.kind);
  // libpng is given only a pointer and a stride, so a pixel buffer that is too short has to be
  // refused here.
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() < image.width * image.height * channels) {
    error = "no picture to encode";
    return false;
  }
  if (image.kind == PixelKind::kIndexed &&
      (image.palette.empty() || image.palette.size() > kMaxPaletteEntries)) {
    error = "a palette of 1 to 256 colours is needed";
    return false;
  }
  png_image header;
  // libpng expects the structure zeroed, with the version set, before its first use.
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  std::vector<std::uint8_t> colour_map;
  switch (image.kind) {
    case PixelKind::kGrey:
      header.format = PNG_FORMAT_GRAY;
      break;
    case PixelKind::kRgb:
      header.format = PNG_FORMAT_RGB;
      break;
    case PixelKind::kIndexed:
      header.format = PNG_FORMAT_RGB_COLORMAP;
      header.colormap_entries = static_cast<png_uint_32>(image.palette.size());
      // The palette is flattened to r, g, b bytes, the layout the chosen colour map format asks
      // for.
      for (const auto& colour : image.palette)
        colour_map.insert(colour_map.end(), colour.begin(), colour.end());
      break;
  }
  const auto stride = static_cast<png_int_32>(image.width * channels);
  png_alloc_size_t size = 0;
  const void* map = colour_map.empty() ? nullptr : colour_map.data();
  // With a null buffer libpng writes nothing and only reports in size how much memory is needed.
  if (!png_image_write_to_memory(&header, nullptr, &size, 0, image.pixels.data(), stride, map)) {
    error = std::string("libpng: ") + header.message;
    png_image_free(&header);
    return false;
  }
  png.resize(size);
  if (!png_image_write_to_memory(&header, png.data(), &size, 0, image.pixels.data(), stride, map)) {
    error = std::string("libpng: ") + header.message;
    png_image_free(&header);
    return false;
  }
  // The second call sets size to the bytes really written, so the string is cut to that.
  png.resize(size);
  png_image_free(&header);
  return true;
}

WebImage ShrinkImage(const WebImage& image, std::size_t max_width) {
  if (image.width <= max_width || image.width == 0 || max_width == 0) return image;
  WebImage small;
  // Means are taken of colours, since a mean of palette indexes would be meaningless; the result
  // therefore never has a palette.
  const bool grey =
      image.kind == PixelKind::kGrey || (image.kind == PixelKind::kIndexed && GreyPalette(image));
  small.kind = grey ? PixelKind::kGrey : PixelKind::kRgb;
  small.width = max_width;
  // 1200 rows at width 1810 become 1200 * 240 / 1810 = 159 at width 240. A flat strip of 2000 by 5
  // would come to 0 and is held at 1.
  small.height = std::max<std::size_t>(1, image.height * max_width / image.width);
  const std::size_t channels = Channels(small.kind);
  small.pixels.resize(small.width * small.height * channels);
  for (std::size_t y = 0; y < small.height; ++y) {
    const std::size_t y0 = y * image.height / small.height;
    const std::size_t y1 = std::max(y0 + 1, (y + 1) * image.height / small.height);
    for (std::size_t x = 0; x < small.width; ++x) {
      const std::size_t x0 = x * image.width / small.width;
      // Each block ends where the next begins, so no column is skipped or used twice. From 1000
      // columns to 240, x = 0 takes columns 0 to 3 and x = 5 takes 20 to 24.
      const std::size_t x1 = std::max(x0 + 1, (x + 1) * image.width / small.width);
      std::array<std::size_t, 3> sum{};
      for (std::size_t sy = y0; sy < y1; ++sy) {
        for (std::size_t sx = x0; sx < x1; ++sx) {
          const auto colour = ColourAt(image, sy * image.width + sx);
          for (std::size_t c = 0; c < 3; ++c)
            sum[c] += colour[c];
        }
      }
      const std::size_t count = (y1 - y0) * (x1 - x0);
      std::uint8_t* out = &small.pixels[(y * small.width + x) * channels];
      for (std::size_t c = 0; c < channels; ++c)
        out[c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
  return small;
}

}  // namespace orvex::web
