/*
 * Starts and stops the parts of the text interface and keeps their state in the TvManagers object
 * that Managers() returns. A started flag for each part turns a repeated start or stop into a
 * no-op, and tells LowMemory, ScreenSize and ScreenHasColour whether to look at the real state or
 * give a default. Video and input calls go to the terminal from CurrentTerminal, which makes one
 * on first need unless UseTerminal has set it.
 */
#include "platform/tv/managers.h"

#include <algorithm>
#include <csignal>
#include <new>

#include "platform/tv/ncurses_terminal.h"
#include "platform/tv/terminal.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {
namespace {

// Enough for a message box to be built after an allocation has failed.
constexpr std::size_t kSafetyPoolBytes = 64 * 1024;

// operator new calls its handler again and again until the allocation succeeds or the handler
// throws. The first call here frees the pool and returns for another try. With the pool gone, the
// next call puts the earlier handler back, so that a further failure reaches that one, or throws
// when there was none.
void OnAllocationFailure() {
  TvManagers& managers = Managers();
  if (managers.safety_pool) {
    managers.safety_pool.reset();  // the allocation tries again with the pool's room
    return;
  }
  std::set_new_handler(managers.previous_new_handler);
  if (managers.previous_new_handler == nullptr) throw std::bad_alloc();
}

}  // namespace

void InitMemory() {
  TvManagers& managers = Managers();
  if (managers.memory_started) return;
  // Taken before the handler is installed, so a failure here does not reach OnAllocationFailure.
  // With nothrow it leaves the pool null, and LowMemory is then true from the start.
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
  // Set only once StartVideo has succeeded, so that a failed start can be tried again and
  // DoneVideo does not stop a video that never ran.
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
  // InitVideo has already filled in the pointer through CurrentTerminal. Each side is raised on
  // its own: 100 x 20 is laid out as 100 x 25.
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
  // A program with a stop of its own catches the signals itself.
  if (managers.stop == nullptr)
    managers.own_signals = std::make_unique<stop::StopSignals>(
        managers.own_stop, std::initializer_list<int>{SIGHUP, SIGTERM, SIGINT},
        stop::SecondSignal::kOnlyStops);
  managers.sys_error_started = true;
}

void DoneSysError() {
  TvManagers& managers = Managers();
  if (!managers.sys_error_started) return;
  // Already null when the program brought its own stop; the reset then does nothing.
  managers.own_signals.reset();
  managers.sys_error_started = false;
}

void UseStopToken(stop::StopToken* token) {
  Managers().stop = token;
}

// The pointer is borrowed, so the terminal must outlive its use here. After nullptr, the next
// CurrentTerminal falls back to the ncurses terminal, which is made once and then kept.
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
