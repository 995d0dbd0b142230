// TIF pictures: uncompressed 4-bit greyscale TIFF, little-endian. The writer
// makes one image in one strip; the reader takes files of that kind in one
// or more strips. Colour indices are grey levels (0 black, 15 white); the
// palette is not stored, and a loaded picture gets `GreyRampPalette`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/byte_stream.h"
#include "files/picture_lines.h"
#include "settings/rgb_palette.h"

namespace orvex {

// Format rejections of the reader.
inline constexpr std::uint16_t kTifNotTiff = 253;
inline constexpr std::uint16_t kTifUnsupported = 254;

inline constexpr std::size_t kTifHeaderSize = 208;

extern const RgbPalette GreyRampPalette;

// The fields the reader collects from the directory; all start at 0.
struct TiffInfo {
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::uint32_t RowsPerStrip = 0;
  std::uint16_t StripCount = 0;
  std::uint32_t StripOffsetsLocation = 0;
  std::uint32_t StripByteCountsLocation = 0;
  // Bytes per value of the two strip arrays: 2 for SHORT, 4 for LONG.
  std::uint16_t StripOffsetsSize = 4;
  std::uint16_t StripByteCountsSize = 4;
  std::uint16_t SamplesPerPixel = 0;
  std::uint16_t BitsPerSample = 0;
  std::uint16_t PlanarConfiguration = 0;
  std::uint16_t Compression = 0;
  std::uint16_t FillOrder = 0;
  std::uint16_t MinSampleValue = 0;
  std::uint16_t MaxSampleValue = 0;
  std::uint16_t PhotometricInterpretation = 0;
  std::uint16_t Orientation = 0;
};

// The saver: the 208-byte header for a picture of width x height, then the
// height lines, two pixels per byte.
std::uint16_t WriteTifHeader(ImageByteSink& sink, std::uint16_t width, std::uint16_t height);
std::uint16_t WriteTifLines(ImageByteSink& sink, PictureLineSource& source, std::uint16_t lines);

// The loader: the directory into `info` (0, an I/O code, 253 or 254), then
// the rows of all strips taken one after the other.
std::uint16_t ReadTifHeader(ImageByteSource& source, TiffInfo& info);
std::uint16_t ReadTifLines(ImageByteSource& source, const TiffInfo& info, PictureLineSink& sink);

}  // namespace orvex
