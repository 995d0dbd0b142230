// The copy of the whole page in a scratch file: 32 bands of 640 x 25 pixels,
// each stored as the kernel's planar image block, so that zoom and hard copy
// can overwrite the page and the viewer can bring it back.
#include "screen/page_copy.h"

#include <unistd.h>

#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"
#include "platform/graph/graph.h"
#include "screen/key_menu.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

constexpr int kBandRows = 25;
constexpr std::size_t kMaxFileName = 79;
constexpr std::uint16_t kByteRecords = 1;
constexpr std::string_view kWorkingMenu = "Working : ~Please wait.~";

std::string ScratchName(std::string_view file_name) {
  return std::string(file_name.substr(0, kMaxFileName));
}

// One band of the page, sized by the kernel for the block (ImageLeft, 0) to
// (maximum x, 24).
std::vector<std::uint8_t> BandBuffer() {
  return std::vector<std::uint8_t>(graph::ImageSize(ImageLeft, 0, graph::GetMaxX(), kBandRows - 1));
}

// The data a block header announces must lie inside the band buffer; a
// damaged file could announce more than was read.
bool BlockFits(const std::vector<std::uint8_t>& band) {
  constexpr std::size_t kHeader = 4;
  constexpr std::size_t kPlanes = 4;
  const std::size_t width = static_cast<std::size_t>(band[0] | (band[1] << 8)) + 1;
  const std::size_t height = static_cast<std::size_t>(band[2] | (band[3] << 8)) + 1;
  return kHeader + height * kPlanes * ((width + 7) / 8) <= band.size();
}

std::uint16_t FirstError(std::uint16_t first, std::uint16_t next) {
  return first != dos::kIoOk ? first : next;
}

// Where the bands go and come from: a file opened by its name, or one the
// station holds.
class BandFile {
 public:
  virtual ~BandFile() = default;
  virtual std::uint16_t Write(const std::vector<std::uint8_t>& band) = 0;
  // The band size in bytes; the bytes that came are in `band` either way.
  virtual std::uint16_t Read(std::vector<std::uint8_t>& band) = 0;
};

class NamedBandFile final : public BandFile {
 public:
  explicit NamedBandFile(dos::DosFile& file) : file_(file) {}
  std::uint16_t Write(const std::vector<std::uint8_t>& band) override {
    return file_.BlockWrite(band.data(), static_cast<std::uint32_t>(band.size()));
  }
  std::uint16_t Read(std::vector<std::uint8_t>& band) override {
    return file_.BlockRead(band.data(), static_cast<std::uint32_t>(band.size()));
  }

 private:
  dos::DosFile& file_;
};

class HeldBandFile final : public BandFile {
 public:
  explicit HeldBandFile(int fd) : fd_(fd) {}
  std::uint16_t Write(const std::vector<std::uint8_t>& band) override {
    return dos::WriteAllTo(fd_, std::as_bytes(std::span(band)));
  }
  std::uint16_t Read(std::vector<std::uint8_t>& band) override {
    std::size_t got = 0;
    while (got < band.size()) {
      const ssize_t n = read(fd_, band.data() + got, band.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return dos::IoCodeFromErrno(errno);
      if (n == 0) return dos::kIoReadPastEnd;
      got += static_cast<std::size_t>(n);
    }
    return dos::kIoOk;
  }
  // The file from its start, empty for a save.
  std::uint16_t Rewind(bool empty) {
    if (lseek(fd_, 0, SEEK_SET) < 0) return dos::IoCodeFromErrno(errno);
    if (empty && ftruncate(fd_, 0) != 0) return dos::IoCodeFromErrno(errno);
    return dos::kIoOk;
  }

 private:
  int fd_;
};

std::uint16_t SaveBands(BandFile& file) {
  std::vector<std::uint8_t> band = BandBuffer();
  const int max_x = graph::GetMaxX();
  const int max_y = graph::GetMaxY();
  std::uint16_t result = dos::kIoOk;
  for (int y = 0; y <= max_y; y += kBandRows) {
    graph::GetImage(ImageLeft, y, max_x, y + kBandRows - 1, band.data());
    result = file.Write(band);
    if (result != dos::kIoOk) break;
  }
  return result;
}

std::uint16_t RestoreBands(BandFile& file) {
  std::vector<std::uint8_t> band = BandBuffer();
  const int max_y = graph::GetMaxY();
  std::uint16_t result = dos::kIoOk;
  for (int y = 0; y <= max_y; y += kBandRows) {
    // The band is put before the read's result is looked at, so a short
    // last read still puts what came.
    result = file.Read(band);
    if (!BlockFits(band)) {
      result = FirstError(result, dos::kIoReadPastEnd);
      break;
    }
    graph::PutImage(ImageLeft, y, band.data(), graph::PutOp::kCopy);
    if (result != dos::kIoOk) break;
  }
  return result;
}

}  // namespace

std::uint16_t SaveScreenImage(std::string_view file_name) {
  DrawKeyMenu(0, 0, kWorkingMenu);
  dos::DosFile file(ScratchName(file_name));
  std::uint16_t result = file.Rewrite(kByteRecords);
  if (result != dos::kIoOk) return result;
  NamedBandFile bands(file);
  result = SaveBands(bands);
  if (result != dos::kIoOk) {
    file.Discard();
    return result;
  }
  return file.Close();
}

std::uint16_t RestoreScreenImage(std::string_view file_name) {
  DrawKeyMenu(0, 0, kWorkingMenu);
  dos::DosFile file(ScratchName(file_name));
  std::uint16_t result = file.Reset(kByteRecords);
  if (result != dos::kIoOk) return result;
  NamedBandFile bands(file);
  result = RestoreBands(bands);
  return FirstError(result, file.Close());
}

std::uint16_t SaveScreenImage(const dos::OwnFile& file) {
  DrawKeyMenu(0, 0, kWorkingMenu);
  if (!file.is_open()) return dos::kIoFileNotOpen;
  HeldBandFile bands(file.fd());
  if (const std::uint16_t result = bands.Rewind(true); result != dos::kIoOk) return result;
  return SaveBands(bands);
}

std::uint16_t RestoreScreenImage(const dos::OwnFile& file) {
  DrawKeyMenu(0, 0, kWorkingMenu);
  if (!file.is_open()) return dos::kIoFileNotOpen;
  HeldBandFile bands(file.fd());
  if (const std::uint16_t result = bands.Rewind(false); result != dos::kIoOk) return result;
  return RestoreBands(bands);
}

}  // namespace orvex
