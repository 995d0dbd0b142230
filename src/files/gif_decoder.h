// The GIF reader's LZW decoder: table-driven, with a suffix table, a prefix
// table and a pixel stack. Each code's string is produced by walking its
// prefix chain onto the stack once. Codes come from the data sub-blocks
// through a small bit reader; the pixels go to a line assembler that hands
// complete lines on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "files/byte_stream.h"
#include "files/gif_interlace.h"
#include "files/picture_lines.h"

namespace orvex {

inline constexpr std::uint16_t kGifMaxCodeWidth = 12;
inline constexpr std::size_t kGifDecoderTableSize = 4097;
inline constexpr std::size_t kGifLineBufferSize = 1024;

// Reads codes of a given width from consecutive data sub-blocks.
class GifCodeReader {
 public:
  explicit GifCodeReader(ImageByteSource& source) : source_(source) {}
  // The next code; an I/O code when a sub-block cannot be read.
  std::uint16_t ReadCode(std::uint16_t width, std::uint16_t& code);

 private:
  std::uint16_t NextByte(std::uint8_t& byte);

  ImageByteSource& source_;
  std::uint16_t bits_left_ = 0;
  std::uint16_t bytes_left_ = 0;
  std::uint8_t current_ = 0;
  std::array<std::uint8_t, 267> block_{};
  std::size_t position_ = 0;
};

// Collects decoded pixels into lines of the image's width. Pixels past the
// buffer's 1024 are dropped (a line still ends at the image's width); the
// sink gets the first 640 of each line. Lines go on in file order, or, for an
// interlaced image, each to its row: a pass whose rows no longer fit is
// dropped from there on, and once the last pass no longer fits, or every row
// has come, no more lines are wanted.
class GifLineAssembler {
 public:
  GifLineAssembler(std::uint16_t pixels_per_line, PictureLineSink& sink)
      : pixels_per_line_(pixels_per_line), sink_(sink) {}
  GifLineAssembler(std::uint16_t pixels_per_line, GifInterlace rows, PictureLineSink& sink)
      : pixels_per_line_(pixels_per_line), sink_(sink), interlace_(rows) {}
  // False once the sink wants no more lines.
  bool Put(std::uint8_t pixel);
  // Hands on a partly filled last line as it stands.
  void Flush();
  bool stopped() const { return stopped_; }

 private:
  // Hands the line buffer on; false once no more lines are wanted.
  bool HandOn();

  std::uint16_t pixels_per_line_;
  PictureLineSink& sink_;
  std::optional<GifInterlace> interlace_;
  std::optional<std::size_t> dropped_pass_;
  std::array<std::uint8_t, kGifLineBufferSize> line_{};
  std::uint16_t position_ = 0;
  bool stopped_ = false;
};

struct GifDecodeResult {
  std::uint16_t io_code = 0;    // 0, or the I/O code that ended decoding
  std::uint32_t bad_codes = 0;  // codes above the next free code
};

// The decoder tables: 16,388 bytes, held only while one image is decoded.
class GifDecoder {
 public:
  explicit GifDecoder(std::uint16_t minimum_code_size);
  GifDecodeResult Decode(GifCodeReader& codes, GifLineAssembler& lines);

 private:
  // Pushes a pixel; false when the stack is full (a damaged prefix chain).
  bool Push(std::uint16_t pixel);

  std::uint16_t minimum_code_size_;
  std::uint16_t clear_code_;
  std::uint16_t end_code_;
  std::uint16_t first_free_;
  std::array<std::uint8_t, kGifDecoderTableSize> stack_{};
  std::array<std::uint8_t, kGifDecoderTableSize> suffix_{};
  std::array<std::uint16_t, kGifDecoderTableSize> prefix_{};
  std::size_t stack_size_ = 0;
};

}  // namespace orvex
