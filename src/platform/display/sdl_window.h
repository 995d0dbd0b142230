// The window of a graphics episode: the rendered frame scaled to fit with
// the 4:3 shape of the monitor (black bars around it), and the window's keys
// pressed and released on the emulated keyboard as PC scan codes. Closing
// the window types Esc, the key every graphics screen leaves by. Runs on
// the program's thread: the station's busy waits pump it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/frame.h"
#include "platform/pc/keyboard_controller.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace orvex::display {

// SDL's video subsystem for the lifetime of the object; false from ok() when
// there is no display to open windows on.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = false;
  std::string error_;
};

class SdlWindow {
 public:
  // Nullptr when SDL cannot make the window (`error` says why). The video
  // subsystem must be up.
  static std::unique_ptr<SdlWindow> Open(const char* title, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows the frame. A frame like the one on show is drawn again only twice
  // a second (and when the window was uncovered or resized): without a
  // graphics card to do it, scaling and presenting every refresh costs more
  // than the whole reception.
  void Present(const Frame& frame);
  // Takes the window's events; keys go to `keyboard`. Keys held when the
  // window loses the focus are released, so no Shift stays down for ever.
  void PumpEvents(pc::KeyboardController& keyboard);
  // Releases every key still held (the window is about to go).
  void ReleaseHeldKeys(pc::KeyboardController& keyboard);

 private:
  SdlWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;
  std::vector<pc::PcKey> held_;
  Frame presented_;    // what the window shows
  bool stale_ = true;  // the window must be drawn again whatever the frame
  std::uint64_t presented_at_ms_ = 0;
  static constexpr std::uint64_t kRepresentIntervalMs = 500;
};

}  // namespace orvex::display
