/*
 * Opens a resizable SDL window, keeps its surface in step with the frames given to it, and passes
 * its key events to the emulated keyboard. Present lets UpdateWindowImage bring a scaled image up
 * to date and report the rows that changed, then converts those rows to the surface's pixel format
 * and sends them. PumpEvents records the held keys and sets the stale flag that the next Present
 * hands on.
 */
#include "platform/display/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "platform/display/sdl_key_map.h"
#include "platform/sdl/sdl_library.h"

namespace orvex::display {
namespace {

constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;
constexpr int kBytesPerImagePixel = 4;

}  // namespace

// status_ is declared before sdl_, so it is already constructed when Load writes to it.
SdlVideo::SdlVideo() : sdl_(sdl::Load(status_)) {
  if (!sdl_) return;
  // Ctrl+C in the terminal keeps ending the program.
  sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ok_ = sdl_->InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!ok_) {
    status_ = Status::Failed(sdl_->GetError());
    return;
  }
  // X11 gives the window a shared image of its own; elsewhere (Wayland) the
  // surface is a texture, the only kind there is.
  if (const char* driver = sdl_->GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
    sdl_->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SdlVideo::~SdlVideo() {
  // SDL counts the users of a subsystem, so only a successful InitSubSystem may be matched by a
  // quit.
  if (!ok_) return;
  sdl_->QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL lets it release its drivers (the audio input may
  // still hold it).
  if (sdl_->WasInit(SDL_INIT_EVERYTHING) == 0) sdl_->Quit();
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const char* title, Status& error) {
  const sdl::Library* sdl = sdl::Load(error);
  if (!sdl) return nullptr;
  std::unique_ptr<SdlWindow> w(new SdlWindow(*sdl));
  w->window_ = sdl->CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kInitialWidth, kInitialHeight, SDL_WINDOW_RESIZABLE);
  if (!w->window_ || !sdl->GetWindowSurface(w->window_)) {
    // The error text is read before the return destroys the window, since further SDL calls could
    // change it.
    error = Status::Failed(sdl->GetError());
    return nullptr;
  }
  return w;
}

SdlWindow::~SdlWindow() {
  if (window_) sdl_.DestroyWindow(window_);
}

void SdlWindow::Present(const Frame& frame) {
  // Fetched anew each time, because SDL invalidates the surface when the window is resized.
  SDL_Surface* surface = sdl_.GetWindowSurface(window_);
  if (!surface) return;
  const std::vector<RowSpan> drawn =
      UpdateWindowImage(frame, surface->w, surface->h, stale_, image_);
  stale_ = false;
  const std::uint64_t now_ms = sdl_.GetTicks64();
  // With the last full send at 1000 ms, an unchanged frame at 1300 ms returns early, while one at
  // 1500 ms sends the whole window.
  const bool send_all = now_ms - presented_at_ms_ >= kRepresentIntervalMs;
  if (drawn.empty() && !send_all) return;

  if (SDL_MUSTLOCK(surface) && sdl_.LockSurface(surface) != 0) return;
  std::vector<SDL_Rect> rects;
  const int image_pitch = image_.width * kBytesPerImagePixel;
  for (const RowSpan& span : drawn) {
    // The source offset counts pixels and the surface offset counts bytes. For an image 960 wide,
    // rows 10 to 13 start 9600 pixels in, with a pitch of 3840 bytes.
    sdl_.ConvertPixels(
        image_.width, span.end - span.first, SDL_PIXELFORMAT_RGB888,
        image_.pixels.data() + span.first * image_.width, image_pitch, surface->format->format,
        static_cast<std::uint8_t*>(surface->pixels) + span.first * surface->pitch, surface->pitch);
    rects.push_back(SDL_Rect{0, span.first, image_.width, span.end - span.first});
  }
  if (SDL_MUSTLOCK(surface)) sdl_.UnlockSurface(surface);
  if (send_all) {
    sdl_.UpdateWindowSurface(window_);
    presented_at_ms_ = now_ms;
  } else {
    sdl_.UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

void SdlWindow::PumpEvents(pc::KeyboardController& keyboard) {
  SDL_Event event;
  while (sdl_.PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        pc::PcKey key;
        if (!PcKeyFor(event.key.keysym.scancode, key)) break;
        if (event.type == SDL_KEYDOWN) {
          // A held key repeats its make code, as the keyboard's typematic does.
          keyboard.PressKey(key);
          // Repeats reach the keyboard but are recorded once, so a single release clears the key.
          if (std::find(held_.begin(), held_.end(), key) == held_.end()) held_.push_back(key);
        } else {
          keyboard.ReleaseKey(key);
          std::erase(held_, key);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseHeldKeys(keyboard);
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) keyboard.StrokeKey(pc::keys::kEsc);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          stale_ = true;
        break;
      default:
        break;
    }
  }
}

void SdlWindow::ReleaseHeldKeys(pc::KeyboardController& keyboard) {
  for (const pc::PcKey& key : held_)
    keyboard.ReleaseKey(key);
  held_.clear();
}

}  // namespace orvex::display
