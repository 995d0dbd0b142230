#include "files/image_file.h"

#include <string>

namespace orvex {

namespace {

constexpr std::uint16_t kByteRecords = 1;

}  // namespace

std::uint16_t OpenImageFile(dos::DosFile& file, std::string_view name, std::uint16_t mode) {
  file.Assign(std::string(name));
  return mode == kCreateImageFile ? file.Rewrite(kByteRecords) : file.Reset(kByteRecords);
}

std::uint16_t CloseImageFile(dos::DosFile& file) {
  return file.Close();
}

void DiscardImageFile(dos::DosFile& file) {
  file.Discard();
}

std::uint16_t ImageFileSink::Write(std::span<const std::uint8_t> bytes) {
  return file_.BlockWrite(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::uint16_t ImageFileSource::Read(std::span<std::uint8_t> bytes) {
  return file_.BlockRead(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::uint16_t ImageFileSource::Seek(std::uint32_t position) {
  return file_.Seek(position);
}

std::uint32_t ImageFileSource::Size() {
  return file_.FileSize();
}

}  // namespace orvex
