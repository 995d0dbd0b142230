// What a person sees of the graphics screens. The display watches the card:
// when the program enters a graphics mode it opens a window for the episode
// (or, without one, takes the terminal's keys), shows the rendered frame
// about 60 times a second of host time, and closes again when the card is
// back in text mode. It runs inside the program's busy waits (an idle hook
// of the machine), on the program's thread.
//
// Without a window (no X11 or Wayland, SDL cannot open one, or headless
// chosen) the graphics run unseen; keys typed in the terminal reach the
// emulated keyboard through the console's key reader when standard input is
// a terminal. Either way a PNG of the screen can be written at any time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/display/frame.h"
#include "platform/display/png_snapshot.h"
#include "platform/display/renderer.h"
#include "platform/pc/machine.h"
#include "platform/vga/vga_card.h"

namespace orvex::display {

enum class GraphicsOutput {
  kAuto,      // a window when there is a display to open it on, else headless
  kWindow,    // a window (headless, with a message, when SDL cannot open one)
  kHeadless,  // never a window
};

// "auto", "window" or "headless"; false for anything else (`output` unchanged).
bool ParseGraphicsOutput(std::string_view text, GraphicsOutput& output);

class SdlVideo;
class SdlWindow;

class StationDisplay {
 public:
  // Host time between two refreshes of the window and the terminal keys.
  static constexpr std::int64_t kRefreshIntervalNs = 1'000'000'000 / 60;

  StationDisplay(pc::Machine& machine, vga::VgaCard& card, GraphicsOutput output,
                 console::Console& console = console::TheConsole());
  ~StationDisplay();
  StationDisplay(const StationDisplay&) = delete;
  StationDisplay& operator=(const StationDisplay&) = delete;

  // One refresh now: follows the card into or out of a graphics episode,
  // shows the frame and passes on the keys. The idle hook calls it when the
  // refresh interval has passed.
  void Refresh();

  bool in_episode() const { return in_episode_; }
  bool window_open() const { return window_ != nullptr; }
  bool terminal_keys_active() const { return terminal_keys_; }
  // Why no window could be opened (empty when none was tried or it worked).
  const std::string& window_error() const { return window_error_; }

 private:
  void OnIdle();
  void BeginEpisode();
  void EndEpisode();
  bool WantWindow() const;
  void TypeTerminalKeys();

  pc::Machine& machine_;
  vga::VgaCard& card_;
  GraphicsOutput output_;
  int hook_id_ = 0;
  std::int64_t last_refresh_ns_ = 0;
  bool in_episode_ = false;
  bool window_failed_ = false;  // once SDL could not open a window, stay headless
  bool terminal_hint_shown_ = false;
  std::string window_error_;
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SdlWindow> window_;
  console::Console& console_;
  bool terminal_keys_ = false;  // this display started the console's key reader
  FrameRenderer renderer_;
  Frame frame_;  // what the window shows, drawn by renderer_
};

// Writes what the monitor shows now (text mode: black) to a PNG file.
SnapshotResult WriteScreenshot(const vga::VgaCard& card, const std::string& path);

}  // namespace orvex::display
