#include "files/gif_reader.h"

#include <algorithm>
#include <cstring>

#include "files/gif_decoder.h"
#include "platform/dos/dos_file.h"

namespace orvex {

namespace {

constexpr std::size_t kScreenDescriptorSize = 13;
constexpr std::size_t kColourTableOffset = 13;
constexpr std::size_t kImageDescriptorOffset = 781;
constexpr std::size_t kImageDescriptorSize = 11;
constexpr std::uint8_t kGlobalTableFlag = 0x80;
constexpr std::uint16_t kMinCodeSizeLow = 2;
constexpr std::uint16_t kMinCodeSizeHigh = 9;
constexpr std::uint32_t kMaxBadCodesTold = 255;

std::uint16_t GetWord(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

}  // namespace

std::uint16_t ReadGifHeader(ImageByteSource& source, GifPicture& picture) {
  std::array<std::uint8_t, kGifHeaderRecordSize> header{};
  std::array<std::uint8_t, kGifTailRecordSize> tail{};

  // The tail holds the writer's maker record; it is read and not used.
  const std::uint32_t size = source.Size();
  if (size < kGifTailRecordSize) return dos::kIoReadPastEnd;
  if (const std::uint16_t code = source.Seek(size - kGifTailRecordSize); code != dos::kIoOk) {
    return code;
  }
  if (const std::uint16_t code = source.Read(tail); code != dos::kIoOk) return code;

  if (const std::uint16_t code = source.Seek(0); code != dos::kIoOk) return code;
  if (const std::uint16_t code = source.Read(std::span(header.data(), kScreenDescriptorSize));
      code != dos::kIoOk) {
    return code;
  }
  const std::size_t table_bytes = (std::size_t{2} << (header[10] & 7)) * 3;
  if (const std::uint16_t code = source.Read(std::span(&header[kColourTableOffset], table_bytes));
      code != dos::kIoOk) {
    return code;
  }
  if (const std::uint16_t code =
          source.Read(std::span(&header[kImageDescriptorOffset], kImageDescriptorSize));
      code != dos::kIoOk) {
    return code;
  }

  if (std::memcmp(header.data(), "GIF87a", 6) != 0) return kGifNotGif87a;
  const std::uint8_t* image = &header[kImageDescriptorOffset];
  const std::uint16_t minimum_code_size = image[10];
  if (minimum_code_size < kMinCodeSizeLow || minimum_code_size > kMinCodeSizeHigh) {
    return kGifBadCodeSize;
  }
  if ((header[10] & kGlobalTableFlag) == 0) return kGifNoColourTable;

  picture.Width = GetWord(&image[5]);
  picture.Height = GetWord(&image[7]);
  picture.MinimumCodeSize = minimum_code_size;
  // 8-bit table values to the 6-bit palette; a short table leaves the rest 0.
  for (std::size_t i = 0; i < picture.Palette.size(); ++i) {
    const std::uint8_t* entry = &header[kColourTableOffset + 3 * i];
    picture.Palette[i] = RgbEntry{.red = static_cast<std::uint8_t>(entry[0] / 4),
                                  .green = static_cast<std::uint8_t>(entry[1] / 4),
                                  .blue = static_cast<std::uint8_t>(entry[2] / 4)};
  }
  return dos::kIoOk;
}

std::uint16_t GifBadCodeResult(std::uint32_t bad_codes) {
  const std::uint32_t told = std::min(bad_codes, kMaxBadCodesTold);
  return static_cast<std::uint16_t>(0x10000u - 256u * told);
}

std::uint16_t ReadGifLines(ImageByteSource& source, const GifPicture& picture,
                           PictureLineSink& sink) {
  // An image without columns has no pixels to draw.
  if (picture.Width == 0) return dos::kIoOk;
  GifCodeReader codes(source);
  GifLineAssembler lines(picture.Width, sink);
  GifDecoder decoder(picture.MinimumCodeSize);
  const GifDecodeResult result = decoder.Decode(codes, lines);
  if (result.io_code != dos::kIoOk) return result.io_code;
  return result.bad_codes == 0 ? dos::kIoOk : GifBadCodeResult(result.bad_codes);
}

}  // namespace orvex
