// Picture bytes in memory: a growing buffer to write into and a fixed one to
// read from, with the I/O codes of a file (100 past the end). The tests, the
// fuzz targets and the benchmarks run the format code on these.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "files/byte_stream.h"

namespace orvex {

class MemoryByteSink final : public ImageByteSink {
 public:
  // `capacity` bytes fit; writing past them fails with 101, as a full disk.
  explicit MemoryByteSink(std::size_t capacity = SIZE_MAX) : capacity_(capacity) {}
  std::uint16_t Write(std::span<const std::uint8_t> bytes) override;
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t capacity_;
};

class MemoryByteSource final : public ImageByteSource {
 public:
  explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint16_t Read(std::span<std::uint8_t> bytes) override;
  std::uint16_t Seek(std::uint32_t position) override;
  std::uint32_t Size() override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace orvex
