/*
 * Loads SDL2 at run time with dlopen and fills a table of function pointers, so the program can
 * start without the library and report its absence. Load runs LoadLibrary once and keeps the
 * outcome; callers get either the complete table or a null pointer with the reason in `status`.
 */
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <string>

namespace orvex::sdl {
namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

struct Loaded {
  Library library;
  std::string error;  // empty when every function was found
};

// Looks `name` up into `function`; false (with the reason) when it is not
// there.
template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string& error) {
  // The pointer type is deduced from the Library member passed in. The compiler cannot check it
  // against the real function, so the member's declaration has to match SDL's.
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function) error = std::string("SDL2 (") + kLibraryName + ") has no " + name;
  return function != nullptr;
}

Loaded LoadLibrary() {
  Loaded loaded;
  // Never closed: SDL's threads and drivers live as long as the program.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror may return null, and adding a null pointer to a string is undefined, so the
    // library's name stands in.
    const char* why = dlerror();
    loaded.error = std::string("cannot load SDL2: ") + (why ? why : kLibraryName);
    return loaded;
  }
  Library& l = loaded.library;
  std::string& e = loaded.error;
  // The chain stops at the first name not found, so the error names that one and the later members
  // are not looked up. A function added to Library needs its own line here.
  const bool all = Find(handle, "SDL_SetHint", l.SetHint, e) &&
                   Find(handle, "SDL_InitSubSystem", l.InitSubSystem, e) &&
                   Find(handle, "SDL_QuitSubSystem", l.QuitSubSystem, e) &&
                   Find(handle, "SDL_WasInit", l.WasInit, e) &&
                   Find(handle, "SDL_Quit", l.Quit, e) &&
                   Find(handle, "SDL_GetError", l.GetError, e) &&
                   Find(handle, "SDL_GetTicks64", l.GetTicks64, e) &&
                   Find(handle, "SDL_GetCurrentVideoDriver", l.GetCurrentVideoDriver, e) &&
                   Find(handle, "SDL_CreateWindow", l.CreateWindow, e) &&
                   Find(handle, "SDL_DestroyWindow", l.DestroyWindow, e) &&
                   Find(handle, "SDL_GetWindowSurface", l.GetWindowSurface, e) &&
                   Find(handle, "SDL_LockSurface", l.LockSurface, e) &&
                   Find(handle, "SDL_UnlockSurface", l.UnlockSurface, e) &&
                   Find(handle, "SDL_ConvertPixels", l.ConvertPixels, e) &&
                   Find(handle, "SDL_UpdateWindowSurface", l.UpdateWindowSurface, e) &&
                   Find(handle, "SDL_UpdateWindowSurfaceRects", l.UpdateWindowSurfaceRects, e) &&
                   Find(handle, "SDL_PollEvent", l.PollEvent, e) &&
                   Find(handle, "SDL_OpenAudioDevice", l.OpenAudioDevice, e) &&
                   Find(handle, "SDL_CloseAudioDevice", l.CloseAudioDevice, e) &&
                   Find(handle, "SDL_PauseAudioDevice", l.PauseAudioDevice, e) &&
                   Find(handle, "SDL_LockAudioDevice", l.LockAudioDevice, e) &&
                   Find(handle, "SDL_UnlockAudioDevice", l.UnlockAudioDevice, e) &&
                   Find(handle, "SDL_GetAudioDeviceStatus", l.GetAudioDeviceStatus, e);
  // Clears the pointers found before the missing one, so that no half-filled table is kept.
  if (!all) loaded.library = Library{};
  return loaded;
}

}  // namespace

const Library* Load(Status& status) {
  // A local static is initialised once, even with several threads calling. A failure is kept too:
  // later calls return the same error without trying again.
  static const Loaded loaded = LoadLibrary();
  if (!loaded.error.empty()) {
    status = Status::Failed(loaded.error);
    return nullptr;
  }
  // The table belongs to the static above, so callers must not free it; `status` is left untouched
  // on success.
  return &loaded.library;
}

}  // namespace orvex::sdl
