// A whole station without a person in front of it, for the tests of the
// station's subsystems: the program's own station (app/station.h) on virtual
// time (a wait that never ends stops the test with a message instead of
// hanging), with its EGA or VGA card, the registered display driver and
// every subsystem's state as at the program's start; then the receiver
// parameters derived from the built-in settings, scripted keys, the page and
// the rendered screen.
//
//   HeadlessStation station;                 // VGA, 256 KB
//   ASSERT_EQ(OpenScreenImage(), 0);
//   station.TypeText("s");                   // typed when the program reads keys
//   station.TypeKey(pc::keys::kEnter);
//   ... run the screen under test ...
//   EXPECT_EQ(station.PagePixel(0, 10), 15);
//   WriteTestPng(station.Frame(), "viewer_after_flip");  // into ORVEX_TEST_OUTPUT_DIR
//
// Only one station lives at a time; it makes its machine the active one.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "app/station/station.h"
#include "platform/display/frame.h"
#include "platform/pc/machine.h"
#include "platform/pc/scripted_keys.h"
#include "platform/vga/card_kind.h"
#include "platform/vga/vga_card.h"
#include "settings/rgb_palette.h"

namespace orvex::test {

inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 800;

struct StationConfig {
  vga::CardKind card = vga::CardKind::kVga;
  unsigned card_memory_kb = vga::kFullMemoryKb;  // EGA only: 64, 128, 192 or 256
  // Machine time after which a busy wait is taken for a hang.
  pc::MachineTime virtual_time_limit = 2 * 3600 * pc::kNanosPerSecond;
};

class HeadlessStation {
 public:
  // Builds the station (which resets every subsystem, registers the display
  // driver and gives the viewer the picture files) and derives
  // TheReceiverParams from the defaults.
  explicit HeadlessStation(StationConfig config = {});
  ~HeadlessStation();
  HeadlessStation(const HeadlessStation&) = delete;
  HeadlessStation& operator=(const HeadlessStation&) = delete;

  Station& station() { return station_; }
  pc::Machine& machine() { return station_.machine(); }
  vga::VgaCard& card() { return station_.card(); }
  const vga::VgaCard& card() const { return station_.card(); }
  pc::ScriptedKeys& keys() { return keys_; }

  // Keys typed as soon as the program has taken the ones before.
  void TypeText(const char* text) { keys_.AddText(text); }
  void TypeKey(pc::PcKey key);
  // A key with Shift held (Shift+F1 ...).
  void TypeShiftedKey(pc::PcKey key);
  // A key pressed at a given machine time.
  void TypeKeyAt(pc::MachineTime at, pc::PcKey key);

  // The colour (0..15) of page pixel (x, y), straight from the planes; the
  // setters write the planes directly, past the card's registers, so a test
  // can lay out a picture without going through the code under test.
  int PagePixel(int x, int y) const;
  void SetPagePixel(int x, int y, int colour);
  // Every pixel of the 640 x 800 page from colour(x, y).
  void FillPage(const std::function<int(int x, int y)>& colour);
  // What the monitor shows now.
  display::Frame Frame() const;

  // A directory of this station's own, removed with it (for scratch files
  // and saved pictures); made on first use.
  const std::string& TempDir();

 private:
  Station station_;
  pc::ScriptedKeys keys_;
  std::string temp_dir_;
};

// Writes `frame` as <dir>/<name>.png (the directory is made when missing);
// the path, or "" when it could not be written.
std::string WritePngInto(const display::Frame& frame, std::string_view dir, std::string_view name);

// The test program's output directory (ORVEX_TEST_OUTPUT_DIR).
static inline std::string TestOutputDir() {
#ifdef ORVEX_TEST_OUTPUT_DIR
  return ORVEX_TEST_OUTPUT_DIR;
#else
  const char* dir = std::getenv("ORVEX_TEST_OUTPUT_DIR");
  return dir ? dir : "test-output";
#endif
}

static inline std::string WriteTestPng(const display::Frame& frame, std::string_view name) {
  return WritePngInto(frame, TestOutputDir(), name);
}

// DAC registers 0..15 as a palette.
inline RgbPalette DacPalette(const vga::VgaCard& card) {
  RgbPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const vga::DacEntry& e = card.dac().Entry(static_cast<int>(i));
    palette[i] = {e.red, e.green, e.blue};
  }
  return palette;
}

}  // namespace orvex::test
