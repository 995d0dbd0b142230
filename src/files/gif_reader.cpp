/*
 * Reads a GIF87a file in two steps that share the source's position. ReadGifHeader walks from the
 * screen descriptor over the global table and any extensions to the first image, and stops right
 * at its compressed data. ReadGifLines must follow with the source still there; it joins a code
 * reader, a decoder and a line assembler that delivers rows to the sink. Results are 16-bit codes:
 * 0 for success, I/O codes, format rejections, or a count of bad codes in the high byte.
 */
#include "files/gif_reader.h"

#include <algorithm>
#include <cstring>

#include "files/gif_decoder.h"
#include "platform/dos/dos_file.h"

namespace orvex {

namespace {

constexpr std::size_t kScreenDescriptorSize = 13;
constexpr std::size_t kColourTableOffset = 13;
constexpr std::size_t kColourTableSize = 768;  // room for 256 entries
// The record keeps room for 256 colours (13 + 768 = 781), so the image descriptor has a fixed
// place here however short the file's own table is.
constexpr std::size_t kImageDescriptorOffset = 781;
constexpr std::size_t kImageDescriptorSize = 11;
static_assert(kImageDescriptorOffset + kImageDescriptorSize == kGifHeaderRecordSize);
// The descriptor after its separator, up to its packed byte.
constexpr std::size_t kImageFieldsSize = 9;
constexpr std::size_t kScreenPackedByte = 10;
// This offset and the next count from the image separator, not from the start of the file.
constexpr std::size_t kImagePackedByte = 9;
constexpr std::size_t kCodeSizeByte = 10;
constexpr std::uint8_t kColourTableFlag = 0x80;  // global and local alike
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::uint8_t kTableSizeBits = 0x07;
constexpr std::uint8_t kImageSeparator = ',';
constexpr std::uint8_t kExtensionIntroducer = '!';
constexpr std::size_t kMaxSubBlockSize = 255;
constexpr std::uint16_t kMinCodeSizeLow = 2;
constexpr std::uint16_t kMinCodeSizeHigh = 9;
constexpr std::uint32_t kMaxBadCodesTold = 255;

std::uint16_t GetWord(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::size_t ColourTableBytes(std::uint8_t packed) {
  // The size field n stands for 2^(n+1) entries of three bytes: 3 gives 16 entries and 48 bytes,
  // and the largest, 7, gives 768, which just fills the table buffers.
  return (std::size_t{2} << (packed & kTableSizeBits)) * 3;
}

std::uint16_t ReadByte(ImageByteSource& source, std::uint8_t& byte) {
  return source.Read(std::span(&byte, 1));
}

// Skips an extension's label and its sub-blocks up to the zero terminator.
std::uint16_t SkipExtension(ImageByteSource& source) {
  std::uint8_t label = 0;
  if (const std::uint16_t code = ReadByte(source, label); code != dos::kIoOk) return code;
  std::array<std::uint8_t, kMaxSubBlockSize> block{};
  while (true) {
    std::uint8_t count = 0;
    if (const std::uint16_t code = ReadByte(source, count); code != dos::kIoOk) return code;
    if (count == 0) return dos::kIoOk;
    // The count comes from one byte, so it can't exceed the buffer's 255. The contents are
    // overwritten by the next sub-block, as only the position in the file matters.
    if (const std::uint16_t code = source.Read(std::span(block.data(), count));
        code != dos::kIoOk) {
      return code;
    }
  }
}

// Reads up to the image separator, skipping the extension blocks before it;
// `separator` is left holding the byte that ended the walk.
std::uint16_t FindImage(ImageByteSource& source, std::uint8_t& separator) {
  while (true) {
    if (const std::uint16_t code = ReadByte(source, separator); code != dos::kIoOk) return code;
    // A trailer or an unknown byte also ends the walk with a good result, so the caller must check
    // the separator itself.
    if (separator != kExtensionIntroducer) return dos::kIoOk;
    if (const std::uint16_t code = SkipExtension(source); code != dos::kIoOk) return code;
  }
}

// An image's own colour table, which sits between its descriptor and its
// code size.
struct LocalTable {
  bool present = false;
  std::size_t bytes = 0;
  std::array<std::uint8_t, kColourTableSize> colours{};
};

// The image descriptor after its separator, up to the minimum code size.
std::uint16_t ReadImageDescriptor(ImageByteSource& source, std::uint8_t* image, LocalTable& local) {
  if (const std::uint16_t code = source.Read(std::span(&image[1], kImageFieldsSize));
      code != dos::kIoOk) {
    return code;
  }
  local.present = (image[kImagePackedByte] & kColourTableFlag) != 0;
  local.bytes = local.present ? ColourTableBytes(image[kImagePackedByte]) : 0;
  if (const std::uint16_t code = source.Read(std::span(local.colours.data(), local.bytes));
      code != dos::kIoOk) {
    return code;
  }
  return ReadByte(source, image[kCodeSizeByte]);
}

// 8-bit table values to the 6-bit palette; a short table leaves the rest 0.
RgbPalette TablePalette(const std::uint8_t* table, std::size_t table_bytes) {
  RgbPalette palette{};
  const std::size_t entries = std::min(palette.size(), table_bytes / 3);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = &table[3 * i];
    palette[i] = RgbEntry{.red = static_cast<std::uint8_t>(entry[0] / 4),
                          .green = static_cast<std::uint8_t>(entry[1] / 4),
                          .blue = static_cast<std::uint8_t>(entry[2] / 4)};
  }
  return palette;
}

}  // namespace

std::uint16_t ReadGifHeader(ImageByteSource& source, GifPicture& picture) {
  std::array<std::uint8_t, kGifHeaderRecordSize> header{};
  std::array<std::uint8_t, kGifTailRecordSize> tail{};

  // The tail holds the writer's maker record; it is read and not used.
  const std::uint32_t size = source.Size();
  // Keeps the subtraction in the seek below from wrapping round on a tiny file.
  if (size < kGifTailRecordSize) return dos::kIoReadPastEnd;
  if (const std::uint16_t code = source.Seek(size - static_cast<std::uint32_t>(kGifTailRecordSize));
      code != dos::kIoOk) {
    return code;
  }
  if (const std::uint16_t code = source.Read(tail); code != dos::kIoOk) return code;

  if (const std::uint16_t code = source.Seek(0); code != dos::kIoOk) return code;
  if (const std::uint16_t code = source.Read(std::span(header.data(), kScreenDescriptorSize));
      code != dos::kIoOk) {
    return code;
  }
  const std::uint8_t screen_packed = header[kScreenPackedByte];
  const bool global_table = (screen_packed & kColourTableFlag) != 0;
  const std::size_t global_bytes = global_table ? ColourTableBytes(screen_packed) : 0;
  if (const std::uint16_t code = source.Read(std::span(&header[kColourTableOffset], global_bytes));
      code != dos::kIoOk) {
    return code;
  }
  std::uint8_t* image = &header[kImageDescriptorOffset];
  if (const std::uint16_t code = FindImage(source, image[0]); code != dos::kIoOk) return code;
  // Remembered rather than returned at once, so that a wrong signature is reported ahead of a
  // missing image.
  const bool damaged = image[0] != kImageSeparator;
  LocalTable local;
  if (!damaged) {
    if (const std::uint16_t code = ReadImageDescriptor(source, image, local); code != dos::kIoOk) {
      return code;
    }
  }

  // The checks begin only after the reads, so a file that ends too early gives an I/O code even
  // when its signature is wrong. GIF89a files are rejected here too.
  if (std::memcmp(header.data(), "GIF87a", 6) != 0) return kGifNotGif87a;
  if (damaged) return kGifNoColourTable;
  const std::uint16_t minimum_code_size = image[kCodeSizeByte];
  if (minimum_code_size < kMinCodeSizeLow || minimum_code_size > kMinCodeSizeHigh) {
    return kGifBadCodeSize;
  }
  if (!global_table && !local.present) return kGifNoColourTable;

  // The picture is changed only from here on, so a failed call leaves it as it was.
  picture.Width = GetWord(&image[5]);
  picture.Height = GetWord(&image[7]);
  picture.MinimumCodeSize = minimum_code_size;
  picture.Interlaced = (image[kImagePackedByte] & kInterlaceFlag) != 0;
  // The image's own table, when it has one, holds its colours.
  picture.Palette = local.present ? TablePalette(local.colours.data(), local.bytes)
                                  : TablePalette(&header[kColourTableOffset], global_bytes);
  return dos::kIoOk;
}

// One bad code gives 0xFF00, two give 0xFE00, and 255 or more give 0x0100. Without the limit, 256
// would wrap to 0 and look like success. The low byte is always 0, which keeps these results apart
// from the format codes 250 to 252.
std::uint16_t GifBadCodeResult(std::uint32_t bad_codes) {
  const std::uint32_t told = std::min(bad_codes, kMaxBadCodesTold);
  return static_cast<std::uint16_t>(0x10000u - 256u * told);
}

std::uint16_t ReadGifLines(ImageByteSource& source, const GifPicture& picture,
                           PictureLineSink& sink) {
  // An image without columns has no pixels to draw.
  if (picture.Width == 0) return dos::kIoOk;
  GifCodeReader codes(source);
  // The height is needed only to work out the row order of the four passes; otherwise rows go to
  // the sink in the order they are decoded.
  GifLineAssembler lines = picture.Interlaced
                               ? GifLineAssembler(picture.Width, GifInterlace(picture.Height), sink)
                               : GifLineAssembler(picture.Width, sink);
  GifDecoder decoder(picture.MinimumCodeSize);
  const GifDecodeResult result = decoder.Decode(codes, lines);
  // An I/O failure takes precedence, so bad codes met before it go unreported.
  if (result.io_code != dos::kIoOk) return result.io_code;
  return result.bad_codes == 0 ? dos::kIoOk : GifBadCodeResult(result.bad_codes);
}

}  // namespace orvex
