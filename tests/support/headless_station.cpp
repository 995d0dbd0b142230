/*
 * Runs the program's station for tests: it queues scripted keys, reads and writes page pixels
 * directly in the card's bit planes, renders the screen and keeps a scratch directory. Pixel
 * access shares one layout, 80 bytes to a row with eight pixels in a byte, and one bit of the
 * colour in each plane. Construction order matters, because the keys attach to the station's
 * machine and the receiver parameters are derived once the station is built.
 */
#include "support/headless_station.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/display/png_snapshot.h"
#include "platform/display/renderer.h"
#include "settings/settings_state.h"

namespace orvex::test {

HeadlessStation::HeadlessStation(StationConfig config)
    : station_({.time_base = pc::TimeBase::kVirtual,
                .card = config.card,
                .card_memory_kb = config.card_memory_kb}),
      keys_(station_.machine(), {}) {
  station_.machine().SetVirtualTimeLimit(config.virtual_time_limit);
  DeriveReceiverParams();
}

// The error_code form keeps a failed removal from throwing out of the destructor; an empty name
// means no directory was made.
HeadlessStation::~HeadlessStation() {
  if (!temp_dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(temp_dir_, ignored);
  }
}

void HeadlessStation::TypeKey(pc::PcKey key) {
  keys_.Add({pc::kWhenKeyboardFree, key});
}

// Shift is queued as its own press and release around the stroke; without the release it would
// stay down for later keys.
void HeadlessStation::TypeShiftedKey(pc::PcKey key) {
  keys_.Add({pc::kWhenKeyboardFree, pc::keys::kLeftShift, pc::KeyAction::kPress});
  keys_.Add({pc::kWhenKeyboardFree, key, pc::KeyAction::kStroke});
  keys_.Add({pc::kWhenKeyboardFree, pc::keys::kLeftShift, pc::KeyAction::kRelease});
}

void HeadlessStation::TypeKeyAt(pc::MachineTime at, pc::PcKey key) {
  keys_.Add({at, key});
}

namespace {

constexpr int kRowBytes = 80;

// Pixel (17, 2) lies in byte 2 * 80 + 2 = 162. Nothing checks the range, so callers keep x and y
// on the page.
std::uint32_t PageOffset(int x, int y) {
  return static_cast<std::uint32_t>(y * kRowBytes + x / 8);
}

}  // namespace

int HeadlessStation::PagePixel(int x, int y) const {
  const std::uint32_t offset = PageOffset(x, y);
  // The leftmost pixel is the top bit: x = 17 gives 7 - 1 = bit 6.
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int plane = 0; plane < vga::kPlaneCount; ++plane) {
    colour |= ((station_.card().memory().PlaneByte(plane, offset) >> bit) & 1) << plane;
  }
  return colour;
}

void HeadlessStation::SetPagePixel(int x, int y, int colour) {
  const std::uint32_t offset = PageOffset(x, y);
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  vga::DisplayMemory& memory = station_.card().memory();
  for (int plane = 0; plane < vga::kPlaneCount; ++plane) {
    // The old byte is read first so that the seven other pixels in it keep their colour.
    const std::uint8_t old = memory.PlaneByte(plane, offset);
    const bool set = (colour >> plane) & 1;
    memory.SetPlaneByte(plane, offset, static_cast<std::uint8_t>(set ? old | bit : old & ~bit));
  }
}

// Asks for colours row by row, left to right, once per pixel, and gathers eight of them so that
// each plane byte is written once without reading it back.
void HeadlessStation::FillPage(const std::function<int(int x, int y)>& colour) {
  vga::DisplayMemory& memory = station_.card().memory();
  for (int y = 0; y < kPageHeight; ++y) {
    for (int byte = 0; byte < kRowBytes; ++byte) {
      std::uint8_t planes[vga::kPlaneCount] = {};
      for (int bit = 0; bit < 8; ++bit) {
        const int c = colour(byte * 8 + bit, y);
        for (int plane = 0; plane < vga::kPlaneCount; ++plane) {
          if ((c >> plane) & 1) planes[plane] |= static_cast<std::uint8_t>(0x80 >> bit);
        }
      }
      const auto offset = static_cast<std::uint32_t>(y * kRowBytes + byte);
      for (int plane = 0; plane < vga::kPlaneCount; ++plane) {
        memory.SetPlaneByte(plane, offset, planes[plane]);
      }
    }
  }
}

display::Frame HeadlessStation::Frame() const {
  return display::RenderFrame(station_.card());
}

const std::string& HeadlessStation::TempDir() {
  if (temp_dir_.empty()) {
    // mkdtemp replaces the X's in place, hence the writable string. If it fails, the name stays
    // empty, the caller gets "" and the next call tries again.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) temp_dir_ = pattern + "/";
  }
  return temp_dir_;
}

std::string WritePngInto(const display::Frame& frame, std::string_view dir, std::string_view name) {
  // A directory that cannot be made is not reported here; the write that follows fails and yields
  // the empty path.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(dir), ignored);
  const std::string path = (std::filesystem::path(dir) / (std::string(name) + ".png")).string();
  return display::WritePngSnapshot(frame, path).ok ? path : std::string();
}

}  // namespace orvex::test
