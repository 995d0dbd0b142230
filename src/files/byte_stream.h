// The byte side of the picture formats. The readers and writers move bytes
// through these two narrow interfaces, so the same code runs on an image file
// and on a memory buffer. Every call returns the run time's I/O result code
// (0 = success) and the first non-zero code ends the caller's work.
#pragma once

#include <cstdint>
#include <span>

namespace orvex {

class ImageByteSink {
 public:
  virtual ~ImageByteSink() = default;
  // Writes all the bytes; a short write is 101 (disk full).
  virtual std::uint16_t Write(std::span<const std::uint8_t> bytes) = 0;
};

class ImageByteSource {
 public:
  virtual ~ImageByteSource() = default;
  // Fills all the bytes; a short read is 100 (read past the end).
  virtual std::uint16_t Read(std::span<std::uint8_t> bytes) = 0;
  // Moves to a byte position; a position past the end is allowed and the
  // next read there fails with 100.
  virtual std::uint16_t Seek(std::uint32_t position) = 0;
  virtual std::uint32_t Size() = 0;
};

}  // namespace orvex
