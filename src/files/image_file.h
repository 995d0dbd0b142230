// Image files: untyped files of bytes (record size 1) with the run time's
// I/O result codes, and the byte sink and source of the formats over them.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/byte_stream.h"
#include "platform/dos/dos_file.h"

namespace orvex {

inline constexpr std::uint16_t kCreateImageFile = 0;  // create, or replace an existing file
inline constexpr std::uint16_t kOpenImageFile = 1;    // open an existing file
// Create a file that takes its name at the close only when nothing has it
// (80 from the close when something has; CloseImageFileAs another name).
inline constexpr std::uint16_t kCreateNewImageFile = 2;

std::uint16_t OpenImageFile(dos::DosFile& file, std::string_view name, std::uint16_t mode);
// Closing a created file gives it its name (an older file of that name is
// replaced only now); a failed save discards it instead, so that the older
// file stays as it was and no partial file is left.
std::uint16_t CloseImageFile(dos::DosFile& file);
void DiscardImageFile(dos::DosFile& file);
// After a close of a kCreateNewImageFile file that gave 80: another name.
std::uint16_t CloseImageFileAs(dos::DosFile& file, std::string_view name);
// Whether a file (or anything else) has the name.
bool ImageFileExists(std::string_view name);

class ImageFileSink final : public ImageByteSink {
 public:
  explicit ImageFileSink(dos::DosFile& file) : file_(file) {}
  std::uint16_t Write(std::span<const std::uint8_t> bytes) override;

 private:
  dos::DosFile& file_;
};

class ImageFileSource final : public ImageByteSource {
 public:
  explicit ImageFileSource(dos::DosFile& file) : file_(file) {}
  std::uint16_t Read(std::span<std::uint8_t> bytes) override;
  std::uint16_t Seek(std::uint32_t position) override;
  std::uint32_t Size() override;

 private:
  dos::DosFile& file_;
};

}  // namespace orvex
