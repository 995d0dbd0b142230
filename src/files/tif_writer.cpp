// The TIF saver: a fixed 208-byte header (byte order, directory of ten
// entries, padding) and then the rows, top first, two pixels per byte.
#include <array>

#include "files/tif_format.h"
#include "platform/dos/dos_file.h"

namespace orvex {

namespace {

constexpr std::uint32_t kDirectoryOffset = 8;
constexpr std::uint16_t kTiffVersion = 42;
constexpr std::size_t kEntrySize = 12;

enum TiffType : std::uint16_t { kShort = 3, kLong = 4 };

struct TiffEntry {
  std::uint16_t tag;
  TiffType type;
  std::uint32_t value;
};

void PutWord(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLong(std::uint8_t* at, std::uint32_t value) {
  PutWord(at, static_cast<std::uint16_t>(value & 0xFFFF));
  PutWord(at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

const RgbPalette GreyRampPalette = [] {
  constexpr std::array<std::uint8_t, kPaletteColours> kGreys = {0,  7,  11, 15, 18, 24, 28, 31,
                                                                34, 37, 40, 45, 49, 54, 58, 63};
  RgbPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = {kGreys[i], kGreys[i], kGreys[i]};
  return palette;
}();

std::uint16_t WriteTifHeader(ImageByteSink& sink, std::uint16_t width, std::uint16_t height) {
  const std::uint32_t strip_bytes = static_cast<std::uint32_t>(width) * height / 2;
  const std::array<TiffEntry, 10> entries = {{
      {255, kShort, 1},  // SubfileType: full-resolution image
      {256, kShort, width},
      {257, kShort, height},
      {258, kShort, 4},  // BitsPerSample
      {259, kShort, 1},  // Compression: none
      {262, kShort, 1},  // PhotometricInterpretation: 0 is black
      {273, kLong, static_cast<std::uint32_t>(kTifHeaderSize)},  // StripOffsets
      {278, kLong, height},                                      // RowsPerStrip
      {279, kLong, strip_bytes},                                 // StripByteCounts
      {284, kShort, 1},                                          // PlanarConfiguration: chunky
  }};

  std::array<std::uint8_t, kTifHeaderSize> header{'I', 'I'};
  PutWord(&header[2], kTiffVersion);
  PutLong(&header[4], kDirectoryOffset);
  PutWord(&header[kDirectoryOffset], static_cast<std::uint16_t>(entries.size()));
  std::uint8_t* at = &header[kDirectoryOffset + 2];
  for (const TiffEntry& entry : entries) {
    PutWord(at, entry.tag);
    PutWord(at + 2, entry.type);
    PutLong(at + 4, 1);
    PutLong(at + 8, entry.value);  // a SHORT fills the first two bytes
    at += kEntrySize;
  }
  // The next-directory offset and the padding up to the pixels stay 0.
  return sink.Write(header);
}

std::uint16_t WriteTifLines(ImageByteSink& sink, PictureLineSource& source, std::uint16_t lines) {
  std::array<std::uint8_t, kPictureWidth> pixels{};
  std::array<std::uint8_t, kPictureWidth / 2> row{};
  for (std::uint16_t line = 0; line < lines; ++line) {
    source.FetchLine(pixels);
    for (std::size_t k = 0; k < row.size(); ++k) {
      row[k] = static_cast<std::uint8_t>(pixels[2 * k] * 16 + pixels[2 * k + 1]);
    }
    if (const std::uint16_t code = sink.Write(row); code != dos::kIoOk) return code;
  }
  return dos::kIoOk;
}

}  // namespace orvex
