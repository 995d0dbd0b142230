/*
 * Translates between FIG's bytes and lines of 4-bit pixels, over whatever sink or source the
 * caller passes. The header functions must run before the line functions on the same stream, since
 * nothing here seeks and the records begin right behind the header. On loading, the decoded header
 * gives the line loop its record size and count, while saving uses a fixed width of 640. The first
 * non-zero I/O code is returned at once; a sink that wants no more lines ends a load early as a
 * success.
 */
#include "files/fig_format.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos_file.h"

namespace orvex {

namespace {

// The signature ends at byte 34 and the video mode is byte 39, so bytes 35 to 38 belong to no
// field and are written as zeros.
constexpr std::size_t kVideoModeOffset = 39;
constexpr std::size_t kWidthOffset = 40;
constexpr std::size_t kLinesOffset = 42;
constexpr std::size_t kPaletteOffset = 44;
constexpr std::size_t kLineBufferSize = 1024;  // packed bytes, and unpacked pixels

// Low byte first whatever the host's own byte order: 640 (0x0280) is stored as 80 02.
void PutWord(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t GetWord(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

}  // namespace

constexpr std::array<std::uint8_t, kFigSignatureSize> MakeFigSignature() {
  constexpr char kText[] = "FIG90a, Made by QUENDRIS 1991, ORX\x1A";
  std::array<std::uint8_t, kFigSignatureSize> bytes{};
  // Stops after 35 characters, so the literal's terminating zero is left out and 0x1A, the DOS
  // end-of-text mark, is byte 34.
  for (std::size_t i = 0; i < kFigSignatureSize; ++i)
    bytes[i] = static_cast<std::uint8_t>(kText[i]);
  return bytes;
}

const std::array<std::uint8_t, kFigSignatureSize> kFigSignature = MakeFigSignature();

std::array<std::uint8_t, kFigHeaderSize> EncodeFigHeader(const FigHeader& header) {
  std::array<std::uint8_t, kFigHeaderSize> bytes{};
  std::copy(kFigSignature.begin(), kFigSignature.end(), bytes.begin());
  bytes[kVideoModeOffset] = header.VideoMode;
  PutWord(&bytes[kWidthOffset], header.Width);
  PutWord(&bytes[kLinesOffset], header.Lines);
  std::memcpy(&bytes[kPaletteOffset], header.Palette.data(), sizeof(RgbPalette));
  return bytes;
}

FigHeader DecodeFigHeader(const std::array<std::uint8_t, kFigHeaderSize>& bytes) {
  FigHeader header;
  header.VideoMode = bytes[kVideoModeOffset];
  header.Width = GetWord(&bytes[kWidthOffset]);
  header.Lines = GetWord(&bytes[kLinesOffset]);
  std::memcpy(header.Palette.data(), &bytes[kPaletteOffset], sizeof(RgbPalette));
  return header;
}

std::uint16_t WriteFigHeader(ImageByteSink& sink, std::uint16_t lines, const RgbPalette& palette,
                             std::uint8_t video_mode) {
  const FigHeader header{
      .VideoMode = video_mode, .Width = kPictureWidth, .Lines = lines, .Palette = palette};
  return sink.Write(EncodeFigHeader(header));
}

std::uint16_t WriteFigLines(ImageByteSink& sink, PictureLineSource& source, std::uint16_t lines) {
  std::array<std::uint8_t, kLineBufferSize> pixels{};
  std::array<std::uint8_t, FigLineRecordSize(kPictureWidth)> record{};
  for (std::uint16_t line = 0; line < lines; ++line) {
    source.FetchLine(PictureLineBuffer(pixels.data(), kPictureWidth));
    // The last byte is the filler; pixels 640 and 641 of the buffer are 0.
    for (std::size_t k = 0; k < record.size(); ++k) {
      // The left pixel takes the high half: colours 3 and 12 give 0x3C. Colours must be below 16,
      // as a larger right one would carry into its neighbour.
      record[k] = static_cast<std::uint8_t>((pixels[2 * k] << 4) + pixels[2 * k + 1]);
    }
    if (const std::uint16_t code = sink.Write(record); code != dos::kIoOk) return code;
  }
  return dos::kIoOk;
}

std::uint16_t ReadFigHeader(ImageByteSource& source, FigHeader& header) {
  std::array<std::uint8_t, kFigHeaderSize> bytes{};
  if (const std::uint16_t code = source.Read(bytes); code != dos::kIoOk) return code;
  header = DecodeFigHeader(bytes);
  return dos::kIoOk;
}

std::uint16_t ReadFigLines(ImageByteSource& source, const FigHeader& header,
                           PictureLineSink& sink) {
  std::array<std::uint8_t, kLineBufferSize> packed{};
  std::array<std::uint8_t, kLineBufferSize> pixels{};
  const std::uint32_t record_size = FigLineRecordSize(header.Width);
  // The line's own pixels, as far as the pixel buffer reaches; the filler
  // holds the last pixel of an odd width.
  const std::size_t unpacked = std::min<std::size_t>(header.Width, kLineBufferSize);
  for (std::uint16_t line = 0; line < header.Lines; ++line) {
    // A record longer than the buffer is read in buffer-sized parts; only the
    // first part is unpacked.
    for (std::uint32_t done = 0; done < record_size;) {
      // A width of 2048 makes a record of 1025 bytes, read as 1024 and then 1. Without the second
      // read the next line would start one byte early.
      const std::size_t part = std::min<std::size_t>(record_size - done, kLineBufferSize);
      if (const std::uint16_t code = source.Read(std::span(packed.data(), part));
          code != dos::kIoOk) {
        return code;
      }
      if (done == 0) {
        for (std::size_t p = 0; p < unpacked; ++p) {
          const std::uint8_t byte = packed[p / 2];
          pixels[p] = static_cast<std::uint8_t>(p % 2 == 0 ? byte >> 4 : byte & 0x0F);
        }
      }
      done += static_cast<std::uint32_t>(part);
    }
    // The view is 640 pixels for any width; a narrower picture has zeros on its right, as those
    // pixels are never written.
    if (!sink.StoreLine(PictureLineView(pixels.data(), kPictureWidth))) break;
  }
  return dos::kIoOk;
}

}  // namespace orvex
