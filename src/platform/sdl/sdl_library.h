// SDL2, loaded the first time a window or the sound card needs it: the
// functions the program calls are looked up in libSDL2-2.0.so.0 then, and
// not when the program starts. A decode, a text screen or a web view never
// loads SDL and the dozens of libraries under it (X11, Wayland, PulseAudio,
// D-Bus ...), which would cost every command a few milliseconds and 4 MB.
// The SDL headers give the types and constants as ever.
#pragma once

#include <SDL2/SDL.h>

#include "platform/status/status.h"

namespace orvex::sdl {

struct Library {
  // Hints and subsystems.
  decltype(&::SDL_SetHint) SetHint = nullptr;
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&::SDL_WasInit) WasInit = nullptr;
  decltype(&::SDL_Quit) Quit = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_GetTicks64) GetTicks64 = nullptr;
  // Video: a window with its own surface, and its events.
  decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
  decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&::SDL_GetWindowSurface) GetWindowSurface = nullptr;
  decltype(&::SDL_LockSurface) LockSurface = nullptr;
  decltype(&::SDL_UnlockSurface) UnlockSurface = nullptr;
  decltype(&::SDL_ConvertPixels) ConvertPixels = nullptr;
  decltype(&::SDL_UpdateWindowSurface) UpdateWindowSurface = nullptr;
  decltype(&::SDL_UpdateWindowSurfaceRects) UpdateWindowSurfaceRects = nullptr;
  decltype(&::SDL_PollEvent) PollEvent = nullptr;
  // Audio capture.
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&::SDL_LockAudioDevice) LockAudioDevice = nullptr;
  decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
  decltype(&::SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
};

// The library, loaded on the first call (from any thread); null when it
// cannot be loaded, with the reason in `status`.
const Library* Load(Status& status);

}  // namespace orvex::sdl
