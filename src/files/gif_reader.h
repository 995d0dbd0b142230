// The GIF87a reader: the file's first image, with a global or a local colour
// table, after any extension blocks; its lines in file order, or each at its
// row when the image is interlaced. What the GIF writer writes, and the
// GIF87a files of other programs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/byte_stream.h"
#include "files/picture_lines.h"
#include "settings/rgb_palette.h"

namespace orvex {

// Format rejections of the reader.
inline constexpr std::uint16_t kGifNotGif87a = 250;
inline constexpr std::uint16_t kGifBadCodeSize = 251;
// No colour table at all, or a block before the image that is neither an
// extension nor the image descriptor.
inline constexpr std::uint16_t kGifNoColourTable = 252;

inline constexpr std::size_t kGifHeaderRecordSize = 792;
inline constexpr std::size_t kGifTailRecordSize = 20;

// What the header step found.
struct GifPicture {
  std::uint16_t Width = 0;   // pixels per line, from the image descriptor
  std::uint16_t Height = 0;  // line count, from the image descriptor
  std::uint16_t MinimumCodeSize = 0;
  bool Interlaced = false;  // lines stored in the four passes
  RgbPalette Palette{};     // the first 16 entries of the image's table, 6-bit
};

std::uint16_t ReadGifHeader(ImageByteSource& source, GifPicture& picture);
// Decodes the data. 0, an I/O code, or -256 x the number of codes above the
// next free code as a 16-bit value (at most 255 of them are told).
std::uint16_t ReadGifLines(ImageByteSource& source, const GifPicture& picture,
                           PictureLineSink& sink);
// The result for a decoding that met `bad_codes` undefined codes.
std::uint16_t GifBadCodeResult(std::uint32_t bad_codes);

}  // namespace orvex
