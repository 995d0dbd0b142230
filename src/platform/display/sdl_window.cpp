#include "platform/display/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/display/sdl_key_map.h"

namespace orvex::display {
namespace {

// The monitor's shape: a 640 x 350 EGA frame fills a 4:3 screen as a
// 640 x 480 VGA frame does.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;

SDL_Rect FitRect(int window_width, int window_height) {
  int width = window_width;
  int height = window_width * kAspectHeight / kAspectWidth;
  if (height > window_height) {
    height = window_height;
    width = window_height * kAspectWidth / kAspectHeight;
  }
  return SDL_Rect{(window_width - width) / 2, (window_height - height) / 2, width, height};
}

}  // namespace

SdlVideo::SdlVideo() {
  // Ctrl+C in the terminal keeps ending the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!ok_) error_ = SDL_GetError();
}

SdlVideo::~SdlVideo() {
  if (!ok_) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL lets it release its drivers (the audio input may
  // still hold it).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const char* title, std::string& error) {
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kInitialWidth, kInitialHeight, SDL_WINDOW_RESIZABLE);
  if (w->window_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  if (!w->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  return w;
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::Present(const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  // A window system may drop what was drawn before the window was mapped, so
  // an unchanged frame is still drawn again now and then.
  const std::uint64_t now_ms = SDL_GetTicks64();
  if (now_ms - presented_at_ms_ >= kRepresentIntervalMs) stale_ = true;
  if (!stale_ && frame.width == presented_.width && frame.height == presented_.height &&
      std::memcmp(frame.pixels.data(), presented_.pixels.data(),
                  frame.pixels.size() * sizeof(Rgb)) == 0)
    return;
  presented_ = frame;
  presented_at_ms_ = now_ms;
  stale_ = false;
  if (!texture_ || texture_width_ != frame.width || texture_height_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    texture_width_ = frame.width;
    texture_height_ = frame.height;
    if (!texture_) return;
  }
  SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.row_bytes());
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const SDL_Rect target = FitRect(width, height);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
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
