// The window of a graphics episode: the rendered frame scaled to fit with
// the 4:3 shape of the monitor (black bars around it), and the window's keys
// pressed and released on the emulated keyboard as PC scan codes. Closing
// the window types Esc, the key every graphics screen leaves by. Runs on
// the program's thread: the station's busy waits pump it.
//
// The picture goes to the window's own surface, drawn by the program: only
// the rows that changed are scaled and sent to the window system. On X11 the
// surface is the window system's shared image, not a texture of SDL's GL
// renderer: without a graphics card (Xvfb, a remote display) GL is Mesa's
// software rasteriser, and scaling a whole frame through it at every
// refresh costs far more than the whole reception.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/frame.h"
#include "platform/display/window_image.h"
#include "platform/pc/keyboard_controller.h"
#include "platform/status/status.h"

struct SDL_Window;

namespace orvex::sdl {
struct Library;
}  // namespace orvex::sdl

namespace orvex::display {

// SDL's video subsystem for the lifetime of the object (SDL2 is loaded
// then: platform/sdl); false from ok() when there is no display to open
// windows on, or no SDL2.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok() const { return ok_; }
  const Status& status() const { return status_; }

 private:
  Status status_;
  const sdl::Library* sdl_;  // null when SDL2 cannot be loaded
  bool ok_ = false;
};

class SdlWindow {
 public:
  // Nullptr when SDL cannot make the window (`error` says why). The video
  // subsystem must be up.
  static std::unique_ptr<SdlWindow> Open(const char* title, Status& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows the frame: the rows that differ from the frame on show (all of them
  // when the window was uncovered or resized). The whole window is sent
  // again twice a second, for window systems that drop what was drawn
  // before the window was mapped.
  void Present(const Frame& frame);
  // Takes the window's events; keys go to `keyboard`. Keys held when the
  // window loses the focus are released, so no Shift stays down for ever.
  void PumpEvents(pc::KeyboardController& keyboard);
  // Releases every key still held (the window is about to go).
  void ReleaseHeldKeys(pc::KeyboardController& keyboard);

 private:
  explicit SdlWindow(const sdl::Library& sdl) : sdl_(sdl) {}

  const sdl::Library& sdl_;
  SDL_Window* window_ = nullptr;
  std::vector<pc::PcKey> held_;
  WindowImage image_;  // what the window shows
  bool stale_ = true;  // the window must be drawn again whatever the frame
  std::uint64_t presented_at_ms_ = 0;
  static constexpr std::uint64_t kRepresentIntervalMs = 500;
};

}  // namespace orvex::display
