// The copy of the whole page in a scratch file: 32 bands of 640 x 25 pixels,
// each stored as the kernel's planar image block, so that zoom and hard copy
// can overwrite the page and the viewer can bring it back.
#include "screen/page_copy.h"

#include <string>
#include <vector>

#include "platform/dos/dos_file.h"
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

}  // namespace

std::uint16_t SaveScreenImage(std::string_view file_name) {
  DrawKeyMenu(0, 0, kWorkingMenu);
  std::vector<std::uint8_t> band = BandBuffer();
  const auto band_size = static_cast<std::uint32_t>(band.size());
  const int max_x = graph::GetMaxX();
  const int max_y = graph::GetMaxY();

  dos::DosFile file(ScratchName(file_name));
  std::uint16_t result = file.Rewrite(kByteRecords);
  if (result != dos::kIoOk) return result;
  for (int y = 0; y <= max_y; y += kBandRows) {
    graph::GetImage(ImageLeft, y, max_x, y + kBandRows - 1, band.data());
    result = file.BlockWrite(band.data(), band_size);
    if (result != dos::kIoOk) break;
  }
  return FirstError(result, file.Close());
}

std::uint16_t RestoreScreenImage(std::string_view file_name) {
  DrawKeyMenu(0, 0, kWorkingMenu);
  std::vector<std::uint8_t> band = BandBuffer();
  const auto band_size = static_cast<std::uint32_t>(band.size());
  const int max_y = graph::GetMaxY();

  dos::DosFile file(ScratchName(file_name));
  std::uint16_t result = file.Reset(kByteRecords);
  if (result != dos::kIoOk) return result;
  for (int y = 0; y <= max_y; y += kBandRows) {
    // The band is put before the read's result is looked at, so a short
    // last read still puts what came.
    result = file.BlockRead(band.data(), band_size);
    if (!BlockFits(band)) {
      result = FirstError(result, dos::kIoReadPastEnd);
      break;
    }
    graph::PutImage(ImageLeft, y, band.data(), graph::PutOp::kCopy);
    if (result != dos::kIoOk) break;
  }
  return FirstError(result, file.Close());
}

}  // namespace orvex
