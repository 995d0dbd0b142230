// The GIF reader's header step and line loop on bytes in memory, and the
// files around it that the reader tests share.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "files/gif_reader.h"
#include "files/memory_stream.h"
#include "gif_library.h"
#include "picture_fixtures.h"
#include "platform/dos/dos_file.h"

namespace orvex::testing {

struct Loaded {
  std::uint16_t header_code = 0;
  std::uint16_t lines_code = 0;
  GifPicture picture;
  Picture lines;
  std::vector<std::uint16_t> order;  // rows stored out of turn, as they came
};

inline Loaded ReadGif(const std::vector<std::uint8_t>& bytes, std::size_t limit = SIZE_MAX) {
  Loaded loaded;
  MemoryByteSource source(bytes);
  loaded.header_code = ReadGifHeader(source, loaded.picture);
  if (loaded.header_code != dos::kIoOk) return loaded;
  PictureCollector collector(limit);
  loaded.lines_code = ReadGifLines(source, loaded.picture, collector);
  loaded.lines = collector.lines;
  loaded.order = collector.order;
  return loaded;
}

// The picture's pixels as giflib would hold an image of `width` columns.
inline std::vector<std::uint8_t> Flatten(const Picture& picture) {
  std::vector<std::uint8_t> pixels;
  for (const Line& line : picture)
    pixels.insert(pixels.end(), line.begin(), line.end());
  return pixels;
}

inline std::vector<std::array<std::uint8_t, 3>> Colours(int count) {
  std::vector<std::array<std::uint8_t, 3>> colours;
  for (int i = 0; i < count; ++i) {
    colours.push_back({static_cast<std::uint8_t>(255 - i * 7), static_cast<std::uint8_t>(i * 13),
                       static_cast<std::uint8_t>(i * 3 + 1)});
  }
  return colours;
}

// A file of our reference encoder around `pixels`, in the shape given.
inline std::vector<std::uint8_t> ReferenceGifOfShape(const std::vector<std::uint8_t>& pixels,
                                                     const GifFileShape& shape,
                                                     const LzwOptions& options = {}) {
  std::vector<int> widths;
  const std::vector<std::uint16_t> codes = ReferenceLzwCodes(pixels, options, &widths);
  return MakeGifFile(shape, PackGifCodes(codes, widths));
}

// A file of our reference encoder: 640-pixel lines from `pixels`.
inline std::vector<std::uint8_t> ReferenceGif(const std::vector<std::uint8_t>& pixels, int height,
                                              const LzwOptions& options, int table_bits = 4) {
  GifFileShape shape;
  shape.height = height;
  shape.table_bits = table_bits;
  shape.minimum_code_size = options.minimum_code_size;
  shape.colours = Colours(1 << table_bits);
  return ReferenceGifOfShape(pixels, shape, options);
}

}  // namespace orvex::testing
