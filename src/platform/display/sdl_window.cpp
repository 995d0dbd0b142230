#include "platform/display/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/display/sdl_key_map.h"

namespace orvex::display {
namespace {

constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;
constexpr int kBytesPerImagePixel = 4;

}  // namespace

SdlVideo::SdlVideo() {
  // Ctrl+C in the terminal keeps ending the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!ok_) {
    status_ = Status::Failed(SDL_GetError());
    return;
  }
  // X11 gives the window a shared image of its own; elsewhere (Wayland) the
  // surface is a texture, the only kind there is.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SdlVideo::~SdlVideo() {
  if (!ok_) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL lets it release its drivers (the audio input may
  // still hold it).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const char* title, Status& error) {
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kInitialWidth, kInitialHeight, SDL_WINDOW_RESIZABLE);
  if (!w->window_ || !SDL_GetWindowSurface(w->window_)) {
    error = Status::Failed(SDL_GetError());
    return nullptr;
  }
  return w;
}

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::Present(const Frame& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const std::vector<RowSpan> drawn =
      UpdateWindowImage(frame, surface->w, surface->h, stale_, image_);
  stale_ = false;
  const std::uint64_t now_ms = SDL_GetTicks64();
  const bool send_all = now_ms - presented_at_ms_ >= kRepresentIntervalMs;
  if (drawn.empty() && !send_all) return;

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::vector<SDL_Rect> rects;
  const int image_pitch = image_.width * kBytesPerImagePixel;
  for (const RowSpan& span : drawn) {
    SDL_ConvertPixels(
        image_.width, span.end - span.first, SDL_PIXELFORMAT_RGB888,
        image_.pixels.data() + span.first * image_.width, image_pitch, surface->format->format,
        static_cast<std::uint8_t*>(surface->pixels) + span.first * surface->pitch, surface->pitch);
    rects.push_back(SDL_Rect{0, span.first, image_.width, span.end - span.first});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (send_all) {
    SDL_UpdateWindowSurface(window_);
    presented_at_ms_ = now_ms;
  } else {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

void SdlWindow::PumpEvents(pc::KeyboardController& keyboard) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        pc::PcKey key;
        if (!PcKeyFor(event.key.keysym.scancode, key)) break;
        if (event.type == SDL_KEYDOWN) {
          // A held key repeats its make code, as the keyboard's typematic does.
          keyboard.PressKey(key);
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
