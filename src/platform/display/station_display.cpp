/*
 * Drives the graphics output from the machine's idle hook: OnIdle limits the rate, Refresh
 * compares the card's mode with in_episode_ and begins or ends an episode on a change, then serves
 * either the window or the terminal. The terminal's keys are asked for when an episode has begun
 * without a window. The SDL video object, the failure flag and the hint flag outlive an episode,
 * so later episodes build on what earlier ones found out.
 */
#include "platform/display/station_display.h"

#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/display/renderer.h"
#include "platform/display/sdl_window.h"
#include "platform/display/terminal_keys.h"
#include "platform/vga/registers.h"

namespace orvex::display {
namespace {

constexpr const char* kWindowTitle = "ORVEX";
constexpr std::size_t kTerminalReadBytes = 64;  // one poll's worth of typing

std::int64_t HostNowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A window system to open windows on (or an SDL driver chosen by hand).
bool DisplayAvailable() {
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") || HasEnv("SDL_VIDEODRIVER");
}

}  // namespace

bool ParseGraphicsOutput(std::string_view text, GraphicsOutput& output) {
  if (text == "auto") {
    output = GraphicsOutput::kAuto;
  } else if (text == "window") {
    output = GraphicsOutput::kWindow;
  } else if (text == "headless") {
    output = GraphicsOutput::kHeadless;
  } else {
    return false;
  }
  return true;
}

// The hook keeps a plain pointer to this object, so the object must stay where it is until the
// destructor takes the hook out again.
StationDisplay::StationDisplay(pc::Machine& machine, vga::VgaCard& card, GraphicsOutput output,
                               console::Console& console)
    : machine_(machine), card_(card), output_(output), console_(console) {
  hook_id_ = machine_.AddIdleHook([this] { OnIdle(); });
}

StationDisplay::~StationDisplay() {
  // The hook goes first, so no idle call can reach the display while its episode is being taken
  // down.
  machine_.RemoveIdleHook(hook_id_);
  EndEpisode();
}

void StationDisplay::OnIdle() {
  const std::int64_t now = HostNowNs();
  // The interval is 16,666,666 ns and counts from the last refresh that ran, so refreshes missed
  // during a long gap are not made up.
  if (now - last_refresh_ns_ < kRefreshIntervalNs) return;
  last_refresh_ns_ = now;
  Refresh();
}

void StationDisplay::Refresh() {
  const bool graphics =
      card_.kind() != vga::CardKind::kNone && card_.video_mode() != vga::kModeText80x25;
  // A change from one graphics mode to another takes neither branch: the episode goes on with the
  // same window.
  if (graphics && !in_episode_) BeginEpisode();
  if (!graphics && in_episode_) EndEpisode();
  if (!in_episode_) return;
  if (window_) {
    renderer_.Render(card_, frame_);
    window_->Present(frame_);
    window_->PumpEvents(machine_.keyboard());
  } else {
    TypeTerminalKeys();
  }
}

void StationDisplay::TypeTerminalKeys() {
  if (!terminal_keys_) return;
  std::array<char, kTerminalReadBytes> buffer{};
  const std::size_t n = console_.ReadKeys(buffer);
  if (n == 0) return;
  for (const TypedKey& typed : DecodeTerminalKeys(std::string_view(buffer.data(), n)))
    TypeKey(machine_.keyboard(), typed);
}

// An explicit window request is tried even when no display variable is set, while auto needs one;
// neither tries again after a failure.
bool StationDisplay::WantWindow() const {
  switch (output_) {
    case GraphicsOutput::kHeadless:
      return false;
    case GraphicsOutput::kWindow:
      return !window_failed_;
    case GraphicsOutput::kAuto:
      return !window_failed_ && DisplayAvailable();
  }
  return false;
}

void StationDisplay::BeginEpisode() {
  // Set before any output is tried, so an episode that gets neither window nor terminal still
  // counts as begun and Refresh does not begin it again each time.
  in_episode_ = true;
  if (WantWindow()) {
    // Kept after the episode ends, so the next one reuses the video subsystem and needs just a new
    // window.
    if (!video_) video_ = std::make_unique<SdlVideo>();
    if (video_->ok()) {
      window_ = SdlWindow::Open(kWindowTitle, window_error_);
    } else {
      window_error_ = video_->error();
    }
    if (!window_) {
      window_failed_ = true;
      std::fprintf(stderr, "orvex: no graphics window (%s); running headless\n",
                   window_error_.c_str());
    }
  }
  if (!window_) terminal_keys_ = console_.StartKeys();
  if (terminal_keys_ && !terminal_hint_shown_) {
    terminal_hint_shown_ = true;
    std::fprintf(stderr, "orvex: graphics screens without a window; keys typed here reach them\n");
  }
}

void StationDisplay::EndEpisode() {
  // The list of held keys lives in the window, so they must be released before it is destroyed;
  // otherwise the emulated keyboard would go on seeing them down.
  if (window_) {
    window_->ReleaseHeldKeys(machine_.keyboard());
    window_.reset();
  }
  if (terminal_keys_) console_.StopKeys();
  terminal_keys_ = false;
  in_episode_ = false;
}

// Renders its own frame from the card, so it needs no window, no episode and no StationDisplay.
SnapshotResult WriteScreenshot(const vga::VgaCard& card, const std::string& path) {
  return WritePngSnapshot(RenderFrame(card), path);
}

}  // namespace orvex::display
