/*
 * Writes a GIF file front to back without seeking: the descriptors and colour table, then the
 * encoded lines, then the closing record. The encoder must write to the same sink and be started
 * after the header, since its clear code opens the data. It and the header derive the minimum code
 * size from the colour bits by the same rule, and the two must agree.
 */
#include "files/gif_writer.h"

#include <algorithm>

#include "platform/dos/dos_file.h"

namespace orvex {

namespace {

constexpr std::size_t kScreenDescriptorSize = 13;
constexpr std::size_t kImageDescriptorSize = 11;          // separator .. minimum code size
constexpr std::uint8_t kGlobalTableAndResolution = 0xD0;  // table present, resolution 5
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kBlockTerminator = 0x00;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr char kMakerText[] = "QUENDRIS ORVEX 87";  // maker, a blank, product and year

void PutWord(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::array<std::uint8_t, kGifMakerRecordSize> GifMakerRecord::Encode() const {
  std::array<std::uint8_t, kGifMakerRecordSize> bytes{};
  bytes[0] = kBlockTerminator;
  bytes[1] = kTrailer;
  // The text's closing zero is left out; its 17 characters fill bytes 2 to 18, and the video mode
  // takes byte 19.
  std::copy_n(kMakerText, sizeof(kMakerText) - 1, bytes.begin() + 2);
  bytes[kGifMakerRecordSize - 1] = VideoMode;
  return bytes;
}
static_assert(sizeof(kMakerText) - 1 == kGifMakerRecordSize - 3);

// 16 is halved four times, giving 4. Other counts round down (17 also gives 4), and anything below
// 2 gives 0.
int GifColourBits(int colour_count) {
  int bits = 0;
  for (int count = colour_count; count >= 2; count /= 2)
    ++bits;
  return bits;
}

// The colour count must lie between 2 and 256: fewer would make the size field negative, more
// would overrun the table.
std::uint16_t WriteGifHeader(ImageByteSink& sink, std::uint16_t lines, const RgbPalette& palette,
                             int colour_count) {
  const int bits = GifColourBits(colour_count);
  const int minimum_code_size = bits == 1 ? 2 : bits;

  std::array<std::uint8_t, kScreenDescriptorSize> screen{'G', 'I', 'F', '8', '7', 'a'};
  PutWord(&screen[6], kPictureWidth);
  PutWord(&screen[8], lines);
  // For 16 colours this is 0xD3, whose low bits 3 announce 2^(3+1) table entries.
  screen[10] = static_cast<std::uint8_t>(kGlobalTableAndResolution + (bits - 1));
  // Background index and aspect ratio stay 0.
  if (const std::uint16_t code = sink.Write(screen); code != dos::kIoOk) return code;

  // 2^bits entries; entries past the palette's 16 are black.
  std::array<std::uint8_t, 256 * 3> table{};
  const std::size_t entries = std::size_t{1} << bits;
  for (std::size_t i = 0; i < std::min<std::size_t>(entries, palette.size()); ++i) {
    table[3 * i] = GifColourValue(palette[i].red);
    table[3 * i + 1] = GifColourValue(palette[i].green);
    table[3 * i + 2] = GifColourValue(palette[i].blue);
  }
  if (const std::uint16_t code = sink.Write(std::span(table.data(), entries * 3)); code != 0) {
    return code;
  }

  std::array<std::uint8_t, kImageDescriptorSize> image{kImageSeparator};
  // Left and top stay 0.
  PutWord(&image[5], kPictureWidth);
  PutWord(&image[7], lines);
  // At 16 colours this is 3; the bits 0x80 and 0x40 stay clear, which means no local table and no
  // interlacing.
  image[9] = static_cast<std::uint8_t>(minimum_code_size - 1);
  image[10] = static_cast<std::uint8_t>(minimum_code_size);
  return sink.Write(image);
}

std::uint16_t WriteGifLines(GifEncoder& encoder, PictureLineSource& source, std::uint16_t lines) {
  std::array<std::uint8_t, kPictureWidth> pixels{};
  for (std::uint16_t line = 0; line < lines; ++line) {
    source.FetchLine(pixels);
    // The encoder keeps its current string between calls, so strings may run across line ends.
    if (const std::uint16_t code = encoder.EncodePixels(pixels); code != dos::kIoOk) return code;
  }
  return dos::kIoOk;
}

std::uint16_t WriteGifClosing(GifEncoder& encoder, ImageByteSink& sink, std::uint8_t video_mode) {
  // Finish has to come first, because the record's leading zero byte ends the chain of data
  // sub-blocks.
  if (const std::uint16_t code = encoder.Finish(); code != dos::kIoOk) return code;
  return sink.Write(GifMakerRecord{.VideoMode = video_mode}.Encode());
}

}  // namespace orvex
