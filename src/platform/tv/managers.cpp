#include "platform/tv/managers.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <new>

#include "platform/tv/ncurses_terminal.h"
#include "platform/tv/terminal.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {
namespace {

// Enough for a message box to be built after an allocation has failed.
constexpr std::size_t kSafetyPoolBytes = 64 * 1024;

constexpr std::array<int, 3> kEndSignals = {SIGHUP, SIGTERM, SIGINT};

void OnAllocationFailure() {
  TvManagers& managers = Managers();
  if (managers.safety_pool) {
    managers.safety_pool.reset();  // the allocation tries again with the pool's room
    return;
  }
  std::set_new_handler(managers.previous_new_handler);
  if (managers.previous_new_handler == nullptr) throw std::bad_alloc();
}

extern "C" void OnEndSignal(int) {
  g_end_requested = 1;
}

}  // namespace

void InitMemory() {
  TvManagers& managers = Managers();
  if (managers.memory_started) return;
  managers.safety_pool.reset(new (std::nothrow) char[kSafetyPoolBytes]);
  managers.previous_new_handler = std::set_new_handler(OnAllocationFailure);
  managers.memory_started = true;
}

void DoneMemory() {
  TvManagers& managers = Managers();
  if (!managers.memory_started) return;
  std::set_new_handler(managers.previous_new_handler);
  managers.previous_new_handler = nullptr;
  managers.safety_pool.reset();
  managers.memory_started = false;
}

bool LowMemory() {
  const TvManagers& managers = Managers();
  return managers.memory_started && !managers.safety_pool;
}

void ReleaseSafetyPool() {
  Managers().safety_pool.reset();
}

bool InitVideo() {
  TvManagers& managers = Managers();
  if (managers.video_started) return true;
  Terminal* terminal = CurrentTerminal();
  if (!terminal->StartVideo()) return false;
  managers.video_started = true;
  TvState& tv = Tv();
  tv.screen_lost = true;
  tv.screen_dirty = true;
  return true;
}

void DoneVideo() {
  TvManagers& managers = Managers();
  if (!managers.video_started) return;
  CurrentTerminal()->StopVideo();
  managers.video_started = false;
}

Point ScreenSize() {
  const TvManagers& managers = Managers();
  if (!managers.video_started) return kMinScreenSize;
  const Point size = managers.terminal->Size();
  return {std::max(size.x, kMinScreenSize.x), std::max(size.y, kMinScreenSize.y)};
}

bool ScreenHasColour() {
  const TvManagers& managers = Managers();
  return !managers.video_started || managers.terminal->HasColour();
}

void InitEvents() {
  TvManagers& managers = Managers();
  if (managers.events_started) return;
  CurrentTerminal()->StartInput();
  managers.events_started = true;
}

void DoneEvents() {
  TvManagers& managers = Managers();
  if (!managers.events_started) return;
  CurrentTerminal()->StopInput();
  managers.events_started = false;
}

void InitSysError() {
  TvManagers& managers = Managers();
  if (managers.sys_error_started) return;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    sigaction(kEndSignals[i], &action, &managers.saved_signal_actions[i]);
  managers.sys_error_started = true;
}

void DoneSysError() {
  TvManagers& managers = Managers();
  if (!managers.sys_error_started) return;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    sigaction(kEndSignals[i], &managers.saved_signal_actions[i], nullptr);
  managers.sys_error_started = false;
}

void UseTerminal(Terminal* terminal) {
  Managers().terminal = terminal;
}

Terminal* CurrentTerminal() {
  TvManagers& managers = Managers();
  if (managers.terminal == nullptr) {
    if (!managers.own_terminal) managers.own_terminal = MakeNcursesTerminal();
    managers.terminal = managers.own_terminal.get();
  }
  return managers.terminal;
}

}  // namespace orvex::tv
