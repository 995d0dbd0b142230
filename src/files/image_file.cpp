/*
 * Carries the picture code's file work to dos::DosFile and hands its result codes back unchanged.
 * The file driver opens a file here, moves bytes through the source or sink, then closes it. A
 * failed save step ends in DiscardImageFile instead.
 */
#include "files/image_file.h"

#include <sys/stat.h>

#include <string>

namespace orvex {

namespace {

// One-byte records let the block calls below pass byte counts directly.
constexpr std::uint16_t kByteRecords = 1;

}  // namespace

std::uint16_t OpenImageFile(dos::DosFile& file, std::string_view name, std::uint16_t mode) {
  file.Assign(std::string(name));
  switch (mode) {
    case kCreateImageFile:
      return file.Rewrite(kByteRecords);
    case kCreateNewImageFile:
      return file.RewriteNew(kByteRecords);
    default:
      return file.Reset(kByteRecords);
  }
}

std::uint16_t CloseImageFileAs(dos::DosFile& file, std::string_view name) {
  return file.CloseAs(std::string(name));
}

bool ImageFileExists(std::string_view name) {
  struct stat info {};
  // lstat does not follow links, so a dangling link counts as existing; any lstat error reads as
  // absent.
  return lstat(std::string(name).c_str(), &info) == 0;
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
