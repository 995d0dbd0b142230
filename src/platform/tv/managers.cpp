/*
 * Starts and stops the memory reserve, the screen, the input and the signal handling, with a
 * started flag for each in the shared TvState that makes a repeated call return early. Screen and
 * input go through CurrentTerminal, which makes the ncurses terminal when none is set. The new
 * handler and the signal actions found at a start are kept in TvState, and the matching Done
 * function puts them back.
 */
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

// operator new calls this again and again until it gets its memory or an exception leaves. The
// first failure gives up the pool and returns for a retry. With the pool gone, the previous
// handler takes over at the next retry, or bad_alloc is thrown when there was none.
void OnAllocationFailure() {
  TvState& tv = Tv();
  if (tv.safety_pool) {
    tv.safety_pool.reset();  // the allocation tries again with the pool's room
    return;
  }
  std::set_new_handler(tv.previous_new_handler);
  if (tv.previous_new_handler == nullptr) throw std::bad_alloc();
}

extern "C" void OnEndSignal(int) {
  g_end_requested = 1;
}

}  // namespace

void InitMemory() {
  TvState& tv = Tv();
  if (tv.memory_started) return;
  // nothrow lets the start go on without a pool; LowMemory is then true from the outset.
  tv.safety_pool.reset(new (std::nothrow) char[kSafetyPoolBytes]);
  tv.previous_new_handler = std::set_new_handler(OnAllocationFailure);
  tv.memory_started = true;
}

void DoneMemory() {
  TvState& tv = Tv();
  if (!tv.memory_started) return;
  std::set_new_handler(tv.previous_new_handler);
  tv.previous_new_handler = nullptr;
  tv.safety_pool.reset();
  tv.memory_started = false;
}

bool LowMemory() {
  const TvState& tv = Tv();
  return tv.memory_started && !tv.safety_pool;
}

void ReleaseSafetyPool() {
  Tv().safety_pool.reset();
}

bool InitVideo() {
  TvState& tv = Tv();
  if (tv.video_started) return true;
  Terminal* terminal = CurrentTerminal();
  if (!terminal->StartVideo()) return false;
  tv.video_started = true;
  tv.screen_lost = true;
  tv.screen_dirty = true;
  return true;
}

void DoneVideo() {
  TvState& tv = Tv();
  if (!tv.video_started) return;
  CurrentTerminal()->StopVideo();
  tv.video_started = false;
}

Point ScreenSize() {
  const TvState& tv = Tv();
  if (!tv.video_started) return kMinScreenSize;
  const Point size = tv.terminal->Size();
  // Each dimension is raised on its own: a 100 x 20 terminal gives 100 x 25.
  return {std::max(size.x, kMinScreenSize.x), std::max(size.y, kMinScreenSize.y)};
}

bool ScreenHasColour() {
  const TvState& tv = Tv();
  return !tv.video_started || tv.terminal->HasColour();
}

void InitEvents() {
  TvState& tv = Tv();
  if (tv.events_started) return;
  CurrentTerminal()->StartInput();
  tv.events_started = true;
}

void DoneEvents() {
  TvState& tv = Tv();
  if (!tv.events_started) return;
  CurrentTerminal()->StopInput();
  tv.events_started = false;
}

void InitSysError() {
  TvState& tv = Tv();
  if (tv.sys_error_started) return;
  // The zeroed flags leave SA_RESTART off, so a signal can break a blocking read with EINTR.
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    sigaction(kEndSignals[i], &action, &tv.saved_signal_actions[i]);
  tv.sys_error_started = true;
}

void DoneSysError() {
  TvState& tv = Tv();
  if (!tv.sys_error_started) return;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    sigaction(kEndSignals[i], &tv.saved_signal_actions[i], nullptr);
  tv.sys_error_started = false;
}

void UseTerminal(Terminal* terminal) {
  Tv().terminal = terminal;
}

Terminal* CurrentTerminal() {
  TvState& tv = Tv();
  if (tv.terminal == nullptr) {
    // Made once and kept, so a later UseTerminal(nullptr) comes back to the same object.
    if (!tv.own_terminal) tv.own_terminal = MakeNcursesTerminal();
    tv.terminal = tv.own_terminal.get();
  }
  return tv.terminal;
}

}  // namespace orvex::tv
