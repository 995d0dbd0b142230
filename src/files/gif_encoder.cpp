/*
 * Compresses pixels into GIF's variable-width LZW codes and passes them to the sink in
 * length-prefixed sub-blocks. The tables must be obtained first, because the encoder copies their
 * pointers; then come Start, EncodePixels as often as needed, and Finish. A string grows pixel by
 * pixel until FindString misses or the length limit is reached. Then the code of its known part
 * goes out, the longer string is stored if new, and the last pixel starts the next string. The
 * count of emitted codes keeps code numbers and widths in step with a decoder.
 */
#include "files/gif_encoder.h"

#include <algorithm>
#include <cstring>
#include <memory_resource>
#include <new>

#include "platform/dos/dos_file.h"

namespace orvex {

namespace {

constexpr std::uint16_t kHashModulus = 5003;
constexpr std::uint16_t kHashFactor = 301;
// Resets: before the code number passes 4095, before the hash table is two
// thirds full, and before an entry of 100 bytes could pass the store's end.
constexpr std::uint16_t kLastCodeBeforeReset = 4093;
constexpr std::uint16_t kMaxStringsStored = kHashModulus * 2 / 3;
// An entry takes at most 3 + 97 bytes, so one begun at 63895 ends by 63995, inside the store's
// 64001.
constexpr std::uint32_t kMaxFillOffset = 63895;
constexpr std::size_t kEntryHeader = 3;  // code (16-bit) and length
// From 250 whole bytes, one 12-bit code adds at most two and the end code's padding one more, so a
// block's length stays within 253 and fits its count byte.
constexpr std::size_t kSubBlockLimit = 250;
constexpr std::size_t kCarriedBytes = 5;

constexpr std::size_t kHashTableBytes = kGifHashSlots * sizeof(std::uint16_t);

// Memory comes as bytes from the resource; a resource that cannot give it
// reports that by throwing, which ends here.
void* Allocate(std::pmr::memory_resource* resource, std::size_t bytes, std::size_t alignment) {
  try {
    return resource->allocate(bytes, alignment);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

GifEncoderTables::~GifEncoderTables() {
  Release();
}

// The fields are set only when both blocks are held, so a failure halfway leaves obtained() false.
// Releasing first lets a repeated call replace the tables without a leak.
bool GifEncoderTables::Obtain() {
  Release();
  std::pmr::memory_resource* resource = std::pmr::get_default_resource();
  void* strings = Allocate(resource, kGifStringTableSize, alignof(std::uint8_t));
  if (strings == nullptr) return false;
  void* slots = Allocate(resource, kHashTableBytes, alignof(std::uint16_t));
  if (slots == nullptr) {
    resource->deallocate(strings, kGifStringTableSize, alignof(std::uint8_t));
    return false;
  }
  resource_ = resource;
  string_table_ = static_cast<std::uint8_t*>(strings);
  hash_table_ = static_cast<std::uint16_t*>(slots);
  std::memset(string_table_, 0, kGifStringTableSize);
  std::fill_n(hash_table_, kGifHashSlots, std::uint16_t{0});
  return true;
}

void GifEncoderTables::Release() {
  if (string_table_ == nullptr) return;
  resource_->deallocate(string_table_, kGifStringTableSize, alignof(std::uint8_t));
  resource_->deallocate(hash_table_, kHashTableBytes, alignof(std::uint16_t));
  resource_ = nullptr;
  string_table_ = nullptr;
  hash_table_ = nullptr;
}

// The members are initialised in the order of their declaration, on which these values depend.
// With 4 colour bits the clear code is 16, the end code 17 and the first width 5; with 1 bit they
// are 4, 5 and 3.
GifEncoder::GifEncoder(ImageByteSink& sink, GifEncoderTables& tables, int colour_bits)
    : sink_(sink),
      string_table_(tables.string_table()),
      hash_table_(tables.hash_table()),
      minimum_code_size_(static_cast<std::uint16_t>(colour_bits == 1 ? 2 : colour_bits)),
      clear_code_(static_cast<std::uint16_t>(1u << minimum_code_size_)),
      end_code_(static_cast<std::uint16_t>(clear_code_ + 1)),
      initial_width_(static_cast<std::uint16_t>(minimum_code_size_ + 1)),
      width_(initial_width_) {}

std::uint16_t GifEncoder::Start() {
  bit_buffer_.fill(0);
  byte_position_ = 0;
  bit_position_ = 0;
  return Reset();
}

std::uint16_t GifEncoder::EncodePixels(std::span<const std::uint8_t> pixels) {
  // Keeps every pixel below the clear code (mask 15 for 4 bits), so that none can pass for a
  // control code.
  const std::uint8_t colour_mask = static_cast<std::uint8_t>(clear_code_ - 1);
  for (const std::uint8_t pixel : pixels) {
    if (const std::uint16_t code = EncodePixel(pixel & colour_mask); code != dos::kIoOk) {
      return code;
    }
  }
  return dos::kIoOk;
}

std::uint16_t GifEncoder::Finish() {
  if (length_ > 0) {
    std::uint16_t n = 0;
    if (const std::uint16_t code = EmitCounted(code_, n); code != dos::kIoOk) return code;
  }
  return EmitCode(end_code_);
}

std::uint16_t GifEncoder::EncodePixel(std::uint8_t c) {
  ++length_;
  string_[length_] = c;
  if (length_ == 1) {
    code_ = c;
    return dos::kIoOk;
  }
  // The hash is carried on from pixel to pixel and not recomputed. Pixels 1 and 2 give (1 + 1) *
  // 301 = 602, then (2 + 2) * 602 + 1 = 2409.
  if (length_ == 2) hash_ = static_cast<std::uint16_t>((string_[1] + 1) * kHashFactor);
  hash_ = static_cast<std::uint16_t>((length_ + c) * hash_ + 1);
  const bool found = FindString();
  // At 97 pixels even a known string ends here, since string_ has no room for another; its slot is
  // taken, so nothing is stored for it.
  if (found && length_ < kGifMaxStringLength) {
    const std::size_t entry = hash_table_[slot_];
    code_ = static_cast<std::uint16_t>(string_table_[entry] | (string_table_[entry + 1] << 8));
    return dos::kIoOk;
  }
  std::uint16_t n = 0;
  if (const std::uint16_t code = EmitCounted(code_, n); code != dos::kIoOk) return code;
  // n is the number a decoder gives to the emitted string plus c.
  if (hash_table_[slot_] == 0) StoreString(n);
  string_[1] = c;
  length_ = 1;
  code_ = c;
  if (n > kLastCodeBeforeReset || strings_stored_ > kMaxStringsStored ||
      fill_offset_ > kMaxFillOffset) {
    // Reset empties the current string, so the code for c must go out before the clear code. From
    // n = 4094 this reaches 4095, still a 12-bit number.
    if (const std::uint16_t code = EmitCounted(code_, n); code != dos::kIoOk) return code;
    return Reset();
  }
  return dos::kIoOk;
}

// Linear probing, wrapping from slot 5002 to 0. Offset 0 marks an empty slot, which ends the
// search and is where StoreString then puts the entry.
bool GifEncoder::FindString() {
  std::size_t i = hash_ % kHashModulus;
  for (std::uint16_t probe = 0; probe < kHashModulus; ++probe) {
    const std::size_t entry = hash_table_[i];
    slot_ = i;
    if (entry == 0) return false;
    if (string_table_[entry + 2] == length_ &&
        std::memcmp(&string_table_[entry + kEntryHeader], &string_[1], length_) == 0) {
      return true;
    }
    if (++i == kHashModulus) i = 0;
  }
  return false;
}

void GifEncoder::StoreString(std::uint16_t code) {
  hash_table_[slot_] = static_cast<std::uint16_t>(fill_offset_);
  std::uint8_t* entry = &string_table_[fill_offset_];
  entry[0] = static_cast<std::uint8_t>(code & 0xFF);
  entry[1] = static_cast<std::uint8_t>(code >> 8);
  entry[2] = static_cast<std::uint8_t>(length_);
  std::memcpy(entry + kEntryHeader, &string_[1], length_);
  fill_offset_ += static_cast<std::uint32_t>(length_ + kEntryHeader);
  ++strings_stored_;
}

std::uint16_t GifEncoder::Reset() {
  // The clear code goes out at the old width, which a decoder still expects; only then does the
  // width drop. Entries start at offset 1 because 0 means an empty slot.
  const std::uint16_t code = EmitCode(clear_code_);
  codes_counted_ = 0;
  strings_stored_ = 0;
  fill_offset_ = 1;
  length_ = 0;
  width_ = initial_width_;
  std::fill_n(hash_table_, kGifHashSlots, std::uint16_t{0});
  return code;
}

std::uint16_t GifEncoder::EmitCounted(std::uint16_t code, std::uint16_t& n) {
  const std::uint16_t result = EmitCode(code);
  ++codes_counted_;
  n = static_cast<std::uint16_t>(codes_counted_ + end_code_);
  // With end code 17, the 15th code gives n = 32, which no longer fits in 5 bits, so the next code
  // takes 6.
  if (n == (1u << width_)) ++width_;
  return result;
}

std::uint16_t GifEncoder::EmitCode(std::uint16_t code) {
  // Up to 7 bits in use plus a 12-bit code span three bytes. The ORs need zeros ahead, which Start
  // and WriteSubBlock provide.
  const std::uint32_t shifted = static_cast<std::uint32_t>(code) << bit_position_;
  bit_buffer_[byte_position_] |= static_cast<std::uint8_t>(shifted & 0xFF);
  bit_buffer_[byte_position_ + 1] |= static_cast<std::uint8_t>((shifted >> 8) & 0xFF);
  bit_buffer_[byte_position_ + 2] |= static_cast<std::uint8_t>((shifted >> 16) & 0xFF);
  bit_position_ = static_cast<std::uint16_t>(bit_position_ + width_);
  while (bit_position_ >= 8) {
    bit_position_ = static_cast<std::uint16_t>(bit_position_ - 8);
    ++byte_position_;
  }
  if (byte_position_ <= kSubBlockLimit && code != end_code_) return dos::kIoOk;
  if (code == end_code_ && bit_position_ > 0) {
    bit_position_ = 0;
    ++byte_position_;
  }
  return WriteSubBlock();
}

std::uint16_t GifEncoder::WriteSubBlock() {
  std::array<std::uint8_t, 256> block{};
  block[0] = static_cast<std::uint8_t>(byte_position_);
  std::copy_n(bit_buffer_.begin(), byte_position_, block.begin() + 1);
  const std::uint16_t code = sink_.Write(std::span(block.data(), byte_position_ + 1));
  // The unfinished byte moves to the front and bit_position_ is kept, so the next code continues
  // inside it.
  std::copy_n(bit_buffer_.begin() + static_cast<std::ptrdiff_t>(byte_position_), kCarriedBytes,
              bit_buffer_.begin());
  std::fill(bit_buffer_.begin() + kCarriedBytes, bit_buffer_.end(), std::uint8_t{0});
  byte_position_ = 0;
  return code;
}

}  // namespace orvex
