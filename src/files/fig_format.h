// FIG, the station's own picture format: a fixed 812-byte header (signature,
// picture size, palette) and then one line record per picture line, two
// pixels per byte, uncompressed. Numbers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/byte_stream.h"
#include "files/picture_lines.h"
#include "settings/rgb_palette.h"

namespace orvex {

inline constexpr std::size_t kFigHeaderSize = 812;
inline constexpr std::size_t kFigSignatureSize = 35;

struct FigHeader {
  std::uint8_t VideoMode = 0;  // BIOS video mode at save time; readers ignore it
  std::uint16_t Width = 0;     // pixels per line
  std::uint16_t Lines = 0;     // number of line records
  RgbPalette Palette{};
};

// Bytes 0..34 of every FIG file written.
extern const std::array<std::uint8_t, kFigSignatureSize> kFigSignature;

std::array<std::uint8_t, kFigHeaderSize> EncodeFigHeader(const FigHeader& header);
// Any 812 bytes are a FIG header: the signature is not compared.
FigHeader DecodeFigHeader(const std::array<std::uint8_t, kFigHeaderSize>& bytes);

// Bytes of one line record: width / 2 + 1 (321 for the page's 640 pixels).
constexpr std::uint32_t FigLineRecordSize(std::uint16_t width) {
  return width / 2u + 1u;
}

// The saver: the header for `lines` lines of 640 pixels, then the records.
std::uint16_t WriteFigHeader(ImageByteSink& sink, std::uint16_t lines, const RgbPalette& palette,
                             std::uint8_t video_mode);
std::uint16_t WriteFigLines(ImageByteSink& sink, PictureLineSource& source, std::uint16_t lines);

// The loader: the header, then one StoreLine per record until the line count
// is reached or the sink wants no more.
std::uint16_t ReadFigHeader(ImageByteSource& source, FigHeader& header);
std::uint16_t ReadFigLines(ImageByteSource& source, const FigHeader& header, PictureLineSink& sink);

}  // namespace orvex
