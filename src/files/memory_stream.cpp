/*
 * Both streams move as many bytes as they can, then return an error code if that was less than the
 * request.
 */
#include "files/memory_stream.h"

#include <algorithm>

#include "platform/dos/dos_file.h"

namespace orvex {

std::uint16_t MemoryByteSink::Write(std::span<const std::uint8_t> bytes) {
  // With a capacity of 10 and 8 bytes held, a write of 5 stores 2 and returns the disk-full code.
  const std::size_t room = capacity_ - std::min(capacity_, bytes_.size());
  const std::size_t taken = std::min(room, bytes.size());
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
  return taken == bytes.size() ? dos::kIoOk : dos::kIoDiskFull;
}

std::uint16_t MemoryByteSource::Read(std::span<std::uint8_t> bytes) {
  const std::size_t left = bytes_.size() - std::min(bytes_.size(), position_);
  const std::size_t taken = std::min(left, bytes.size());
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(bytes_.size(), position_)),
              taken, bytes.begin());
  position_ += taken;
  return taken == bytes.size() ? dos::kIoOk : dos::kIoReadPastEnd;
}

std::uint16_t MemoryByteSource::Seek(std::uint32_t position) {
  // A position past the end is accepted here; the next read of one or more bytes then fails.
  position_ = position;
  return dos::kIoOk;
}

std::uint32_t MemoryByteSource::Size() {
  return static_cast<std::uint32_t>(bytes_.size());
}

}  // namespace orvex
