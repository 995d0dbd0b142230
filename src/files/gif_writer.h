// The GIF87a writer: one image the size of the picture, a global colour table
// made from the palette, the LZW data in sub-blocks, and after the trailer a
// 20-byte record with the maker's text, which GIF readers never reach.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/byte_stream.h"
#include "files/gif_encoder.h"
#include "files/picture_lines.h"
#include "settings/rgb_palette.h"

namespace orvex {

inline constexpr std::size_t kGifMakerRecordSize = 20;

// The block terminator after the last data sub-block, the trailer, and the
// maker's text with the video mode at save time.
struct GifMakerRecord {
  std::uint8_t VideoMode = 0;
  std::array<std::uint8_t, kGifMakerRecordSize> Encode() const;
};

// b for a colour count: how often it can be halved before it drops below 2.
int GifColourBits(int colour_count);
// A 6-bit palette value on the 8-bit scale: v * 4 + v / 16 (63 -> 255).
constexpr std::uint8_t GifColourValue(std::uint8_t v) {
  return static_cast<std::uint8_t>(v * 4 + v / 16);
}

// The header step: screen descriptor, colour table and image descriptor for
// a picture of 640 x `lines` in `colour_count` colours.
std::uint16_t WriteGifHeader(ImageByteSink& sink, std::uint16_t lines, const RgbPalette& palette,
                             int colour_count);
// The line loop: `lines` lines from the source, each left to right.
std::uint16_t WriteGifLines(GifEncoder& encoder, PictureLineSource& source, std::uint16_t lines);
// The closing step: the pending code, the end code, then the maker record.
std::uint16_t WriteGifClosing(GifEncoder& encoder, ImageByteSink& sink, std::uint8_t video_mode);

}  // namespace orvex
