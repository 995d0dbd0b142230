/*
 * Brackets the life of a text-mode program with the start and stop of its managers, and switches
 * the console's output between the text screen and the plain terminal.
 */
#include "platform/tv/application.h"

#include <memory>

#include "platform/console/console.h"
#include "platform/console/plain_terminal.h"
#include "platform/tv/managers.h"
#include "platform/tv/text_console.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {

namespace detail {

TextManagers::TextManagers() {
  Tv().history.clear();
  InitMemory();
  video_ok = InitVideo();
  InitEvents();
  InitSysError();
  console::TheConsole().SetBackend(std::make_unique<TextConsole>());
}

TextManagers::~TextManagers() {
  // The plain terminal takes over first, so the console no longer uses the text screen while the
  // managers it depends on stop.
  console::TheConsole().SetBackend(std::make_unique<console::PlainTerminal>());
  DoneSysError();
  DoneEvents();
  DoneVideo();
  DoneMemory();
  ResetTvState();
}

}  // namespace detail

Application::Application(ProgramInit init) : TextManagers(), Program(std::move(init)) {}

Application::~Application() = default;

void Application::Suspend() {
  DoneSysError();
  DoneEvents();
  DoneVideo();
  DoneMemory();
}

void Application::Resume() {
  InitMemory();
  InitVideo();
  InitEvents();
  InitSysError();
}

}  // namespace orvex::tv
