#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace orvex::sdl {
namespace {

bool SdlInTheProcess() {
  void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// SDL2 comes into the process only when it is asked for, and then with
// every function the window and the sound card call.
TEST(SdlLibraryTest, LoadedOnlyWhenAskedForWithAllItsFunctions) {
  EXPECT_FALSE(SdlInTheProcess());
  Status status;
  const Library* sdl = Load(status);
  ASSERT_NE(sdl, nullptr) << status.text;
  EXPECT_TRUE(SdlInTheProcess());
  EXPECT_NE(sdl->InitSubSystem, nullptr);
  EXPECT_NE(sdl->CreateWindow, nullptr);
  EXPECT_NE(sdl->UpdateWindowSurfaceRects, nullptr);
  EXPECT_NE(sdl->OpenAudioDevice, nullptr);
  EXPECT_NE(sdl->GetAudioDeviceStatus, nullptr);
  // The functions are SDL's own: they answer as SDL does.
  EXPECT_EQ(sdl->WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(Load(status), sdl);  // loaded once
}

}  // namespace
}  // namespace orvex::sdl
