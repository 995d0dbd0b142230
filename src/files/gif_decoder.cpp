/*
 * Turns GIF data sub-blocks into picture lines. The decoder pulls variable-width codes from the
 * bit reader, rebuilds each code's pixel string and pushes the pixels into the line assembler,
 * which calls the sink when a line is full. A refusal by the sink travels back through Put and
 * ends decoding with no error. The reader and the assembler keep their position between calls, so
 * each image needs fresh ones.
 */
#include "files/gif_decoder.h"

#include "platform/dos/dos_file.h"

namespace orvex {

std::uint16_t GifCodeReader::NextByte(std::uint8_t& byte) {
  // An empty sub-block carries no data; the one after it is read instead.
  while (bytes_left_ == 0) {
    std::array<std::uint8_t, 1> count{};
    if (const std::uint16_t code = source_.Read(count); code != dos::kIoOk) return code;
    // The count is one byte, at most 255, so it fits the 267-byte block.
    if (const std::uint16_t code = source_.Read(std::span(block_.data(), count[0]));
        code != dos::kIoOk) {
      return code;
    }
    position_ = 0;
    bytes_left_ = count[0];
  }
  byte = block_[position_++];
  --bytes_left_;
  return dos::kIoOk;
}

// Codes are packed from the lowest bit up. With width 9, bytes 34 01 give 0x134 and leave 7 bits
// of the second byte for the next code. A 12-bit code with one bit left over takes two more bytes.
std::uint16_t GifCodeReader::ReadCode(std::uint16_t width, std::uint16_t& code) {
  if (bits_left_ == 0) {
    if (const std::uint16_t result = NextByte(current_); result != dos::kIoOk) return result;
    bits_left_ = 8;
  }
  std::uint32_t value = static_cast<std::uint32_t>(current_) >> (8 - bits_left_);
  while (width > bits_left_) {
    if (const std::uint16_t result = NextByte(current_); result != dos::kIoOk) return result;
    value |= static_cast<std::uint32_t>(current_) << bits_left_;
    bits_left_ = static_cast<std::uint16_t>(bits_left_ + 8);
  }
  bits_left_ = static_cast<std::uint16_t>(bits_left_ - width);
  code = static_cast<std::uint16_t>(value & ((1u << width) - 1));
  return dos::kIoOk;
}

bool GifLineAssembler::HandOn() {
  const PictureLineView line(line_.data(), kPictureWidth);
  if (!interlace_) return sink_.StoreLine(line);
  GifStoredRow stored;
  // A row is taken even for a line that will be dropped; otherwise the lines of later passes would
  // land on the wrong rows.
  if (!interlace_->Next(stored)) return false;
  if (stored.pass == dropped_pass_) return true;
  if (sink_.StoreLineAt(stored.row, line)) return true;
  // The rows of a pass go downwards: the rest of this one does not fit either.
  dropped_pass_ = stored.pass;
  return !stored.last_pass;
}

bool GifLineAssembler::Put(std::uint8_t pixel) {
  if (stopped_) return false;
  // A width of 0 would never complete a line, so the pixels are swallowed and decoding runs on to
  // the end code.
  if (pixels_per_line_ == 0) return true;
  if (position_ < line_.size()) line_[position_] = pixel;
  if (++position_ < pixels_per_line_) return true;
  position_ = 0;
  stopped_ = !HandOn();
  return !stopped_;
}

void GifLineAssembler::Flush() {
  // Position 0 means the last line was already handed on in full.
  if (stopped_ || position_ == 0) return;
  position_ = 0;
  stopped_ = !HandOn();
}

// For a minimum size of 4 the clear code is 16, the end code 17, the first string 18, and codes
// start 5 bits wide.
GifDecoder::GifDecoder(std::uint16_t minimum_code_size)
    : minimum_code_size_(minimum_code_size),
      clear_code_(static_cast<std::uint16_t>(1u << minimum_code_size)),
      end_code_(static_cast<std::uint16_t>(clear_code_ + 1)),
      first_free_(static_cast<std::uint16_t>(end_code_ + 1)) {}

bool GifDecoder::Push(std::uint16_t pixel) {
  if (stack_size_ == stack_.size()) return false;
  stack_[stack_size_++] = static_cast<std::uint8_t>(pixel);
  return true;
}

GifDecodeResult GifDecoder::Decode(GifCodeReader& codes, GifLineAssembler& lines) {
  GifDecodeResult result;
  std::uint16_t width = static_cast<std::uint16_t>(minimum_code_size_ + 1);
  std::uint16_t limit = static_cast<std::uint16_t>(1u << width);
  std::uint16_t next_free = first_free_;
  std::uint16_t old_code = 0;
  std::uint16_t first_pixel = 0;
  std::uint16_t c = 0;
  // The first code of the data, like the first after a clear code, is a
  // single pixel that adds no string; a stream need not begin with a clear.
  bool after_clear = true;
  while (true) {
    if ((result.io_code = codes.ReadCode(width, c)) != dos::kIoOk) return result;
    if (c == end_code_) break;
    if (c == clear_code_) {
      width = static_cast<std::uint16_t>(minimum_code_size_ + 1);
      next_free = first_free_;
      limit = static_cast<std::uint16_t>(1u << width);
      after_clear = true;
      continue;
    }
    if (after_clear) {
      if (c >= next_free) c = 0;
      old_code = first_pixel = c;
      after_clear = false;
      if (!lines.Put(static_cast<std::uint8_t>(c))) return result;
      continue;
    }
    std::uint16_t code = c;
    stack_size_ = 0;
    // A code equal to next_free is the string about to be defined: the previous string followed by
    // its own first pixel. After a lone pixel 1, code 18 (the first free one) pushes 1 twice.
    // Higher codes are counted as bad and treated alike.
    if (code >= next_free) {
      if (code > next_free) ++result.bad_codes;
      Push(first_pixel);
      code = old_code;
    }
    // The walk meets the string's last pixel first, so the stack turns it round; the pixel left in
    // `code` at the end is the string's first.
    while (code >= first_free_) {
      // Only a damaged prefix chain (from codes that were never defined)
      // could outgrow the stack; its string is cut there.
      if (!Push(suffix_[code])) {
        ++result.bad_codes;
        code = 0;
        break;
      }
      code = prefix_[code];
    }
    Push(code);
    // Once all 4096 codes are taken nothing is added until a clear code. old_code may then go
    // stale, as no 12-bit code can reach next_free.
    if (next_free < limit) {
      suffix_[next_free] = static_cast<std::uint8_t>(code);
      first_pixel = code;
      prefix_[next_free] = old_code;
      ++next_free;
      old_code = c;
    }
    // Must follow the addition and precede the next read: when code 31 has been defined, the next
    // code is read with 6 bits.
    if (next_free >= limit && width < kGifMaxCodeWidth) {
      limit = static_cast<std::uint16_t>(limit * 2);
      ++width;
    }
    while (stack_size_ > 0) {
      if (!lines.Put(stack_[--stack_size_])) return result;
    }
  }
  lines.Flush();
  return result;
}

}  // namespace orvex
