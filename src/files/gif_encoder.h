// The GIF writer's LZW encoder. Whole pixel strings (at most 97 pixels) live
// in a byte store, `GifStringTable`, found through an open-addressing hash
// table, `GifHashTable`; each pixel costs one probe sequence, and no prefix
// chain is walked. The encoder starts a new code table (a clear code) before
// the code space or either table runs out. Codes are packed into data
// sub-blocks of 251 to 253 bytes through `GifBitBuffer`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>

#include "files/byte_stream.h"

namespace orvex {

inline constexpr std::size_t kGifStringTableSize = 64001;
inline constexpr std::size_t kGifHashSlots = 5004;  // slots 0..5002 are used
inline constexpr std::uint16_t kGifMaxStringLength = 97;

// Both tables, obtained when a save starts and released when it ends. They
// come from the default memory resource, so that a shortage of memory is a
// result and not an abort.
class GifEncoderTables {
 public:
  GifEncoderTables() = default;
  ~GifEncoderTables();
  GifEncoderTables(const GifEncoderTables&) = delete;
  GifEncoderTables& operator=(const GifEncoderTables&) = delete;

  // Obtains both tables filled with zeros; false (and nothing held) when
  // memory is short.
  bool Obtain();
  void Release();
  bool obtained() const { return string_table_ != nullptr; }

  std::uint8_t* string_table() { return string_table_; }  // GifStringTable
  std::uint16_t* hash_table() { return hash_table_; }     // GifHashTable

 private:
  std::pmr::memory_resource* resource_ = nullptr;  // where the tables came from
  std::uint8_t* string_table_ = nullptr;
  std::uint16_t* hash_table_ = nullptr;
};

class GifEncoder {
 public:
  // `colour_bits` is b of the colour count 2^b; the minimum code size is b
  // (2 when b is 1).
  GifEncoder(ImageByteSink& sink, GifEncoderTables& tables, int colour_bits);

  // Clears the bit buffer and starts the first code table: the clear code is
  // the first code of the data.
  std::uint16_t Start();
  std::uint16_t EncodePixels(std::span<const std::uint8_t> pixels);
  // The pending string's code, then the end code, and the last sub-block.
  std::uint16_t Finish();

  std::uint16_t minimum_code_size() const { return minimum_code_size_; }

 private:
  std::uint16_t EncodePixel(std::uint8_t c);
  // Looks S up; leaves the slot probed last in slot_ and says whether S is
  // there.
  bool FindString();
  void StoreString(std::uint16_t code);
  std::uint16_t Reset();
  std::uint16_t EmitCode(std::uint16_t code);
  // Emits a data code and counts it; gives N = codes counted + end code.
  std::uint16_t EmitCounted(std::uint16_t code, std::uint16_t& n);
  std::uint16_t WriteSubBlock();

  ImageByteSink& sink_;
  std::uint8_t* string_table_;
  std::uint16_t* hash_table_;
  std::uint16_t minimum_code_size_;
  std::uint16_t clear_code_;
  std::uint16_t end_code_;
  std::uint16_t initial_width_;

  // Current string S[1..L] and the code C of its longest known start.
  std::array<std::uint8_t, kGifMaxStringLength + 1> string_{};
  std::uint16_t length_ = 0;
  std::uint16_t code_ = 0;
  std::uint16_t hash_ = 0;
  std::size_t slot_ = 0;

  std::uint16_t codes_counted_ = 0;
  std::uint16_t strings_stored_ = 0;
  std::uint32_t fill_offset_ = 1;
  std::uint16_t width_ = 0;

  // GifBitBuffer.
  std::array<std::uint8_t, 267> bit_buffer_{};
  std::size_t byte_position_ = 0;
  std::uint16_t bit_position_ = 0;
};

}  // namespace orvex
