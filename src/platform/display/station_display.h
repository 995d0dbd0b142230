// What a person sees of the graphics screens. The display watches the card:
// when the program enters a graphics mode it shows the episode where the
// person is, shows the rendered frame as it changes, and stops again when
// the card is back in text mode. It runs inside the program's busy waits (an
// idle hook of the machine), on the program's thread.
//
// Where: a window of its own (SDL) when there is a display that answers;
// else the terminal the program runs in, the picture drawn in it (sixel,
// the kitty graphics protocol or coloured character cells, as the terminal
// says it can); else nowhere (headless): the graphics run unseen and one
// status line in the terminal follows the screens. Keys typed in the
// terminal reach the emulated keyboard in every case, also while a window
// is open, so none pile up for later. A PNG of the screen can be written at
// any time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/display/frame.h"
#include "platform/display/png_snapshot.h"
#include "platform/display/renderer.h"
#include "platform/display/terminal_graphics.h"
#include "platform/display/terminal_screen.h"
#include "platform/pc/machine.h"
#include "platform/status/status.h"
#include "platform/vga/vga_card.h"

namespace orvex::display {

enum class GraphicsOutput {
  kAuto,      // a window when one opens, else the terminal when it is one, else headless
  kWindow,    // a window (the terminal, or headless, with a message, when none opens)
  kTerminal,  // drawn in the terminal (headless, with a message, when it is none)
  kHeadless,  // never shown
};

// "auto", "window", "terminal" or "headless"; false for anything else
// (`output` unchanged).
bool ParseGraphicsOutput(std::string_view text, GraphicsOutput& output);

// How the display shows the episodes: where, and the terminal's way of
// drawing when it is not to be asked.
struct DisplayChoice {
  GraphicsOutput output = GraphicsOutput::kAuto;
  std::optional<TerminalGraphics> terminal_graphics{};
};

// The values of --graphics and --terminal-graphics (either may be absent); a
// failure says which is wrong.
Status ParseDisplayChoice(const std::string* graphics, const std::string* terminal_graphics,
                          DisplayChoice& choice);

// The line the headless display shows for the screen on show: which screen,
// its key menu, the lines received.
using StatusSource = std::function<std::string()>;

class SdlVideo;
class SdlWindow;

class StationDisplay {
 public:
  // Host time between two refreshes of the window and the terminal keys.
  static constexpr std::int64_t kRefreshIntervalNs = 1'000'000'000 / 60;

  StationDisplay(pc::Machine& machine, vga::VgaCard& card, DisplayChoice choice,
                 console::Console& console = console::TheConsole());
  StationDisplay(pc::Machine& machine, vga::VgaCard& card, GraphicsOutput output,
                 console::Console& console = console::TheConsole())
      : StationDisplay(machine, card, DisplayChoice{output, std::nullopt}, console) {}
  ~StationDisplay();
  StationDisplay(const StationDisplay&) = delete;
  StationDisplay& operator=(const StationDisplay&) = delete;

  // One refresh now: follows the card into or out of a graphics episode,
  // shows the frame and passes on the keys. The idle hook calls it when the
  // refresh interval has passed.
  void Refresh();
  // Only the first part of it: into or out of an episode as the card's mode
  // is now (a stop does not wait for the next refresh to end one).
  void FollowCard();

  // The status line of a headless episode; without one it says which keys
  // reach the screens.
  void SetStatusSource(StatusSource source) { status_source_ = std::move(source); }

  bool in_episode() const { return in_episode_; }
  bool window_open() const { return window_ != nullptr; }
  bool terminal_keys_active() const { return terminal_keys_; }
  // The episode is drawn in the terminal; null otherwise.
  const TerminalScreen* terminal_screen() const { return terminal_.get(); }
  // The way the terminal draws, once it was asked (or told).
  std::optional<TerminalGraphics> terminal_graphics() const { return terminal_graphics_; }
  const std::string& status_line() const { return status_line_; }
  // Why no window could be opened (empty when none was tried or it worked).
  const std::string& window_error() const { return window_error_; }

 private:
  void OnIdle();
  void BeginEpisode();
  void EndEpisode();
  bool WantWindow() const;
  bool OpenWindow();
  bool WantTerminal() const;
  void OpenTerminal();
  void TypeTerminalKeys();
  void ShowStatus();

  pc::Machine& machine_;
  vga::VgaCard& card_;
  DisplayChoice choice_;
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
  std::optional<TerminalGraphics> terminal_graphics_;
  std::unique_ptr<TerminalScreen> terminal_;
  StatusSource status_source_;
  std::string status_line_;  // shown on the console's progress line
  std::int64_t status_at_ns_ = 0;
  FrameRenderer renderer_;
  Frame frame_;  // what the window or the terminal shows, drawn by renderer_
};

// Writes what the monitor shows now (text mode: black) to a PNG file.
SnapshotResult WriteScreenshot(const vga::VgaCard& card, const std::string& path);

}  // namespace orvex::display
