// The framework's globals, in two structs: its own (the running program,
// the view that runs the innermost modal loop, the drawing now under way,
// the history lists), with one reset, and the terminal and the four
// managers. Everything else lives in the views.
#pragma once

#include <signal.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/tv/geometry.h"
#include "platform/tv/screen_buffer.h"

namespace orvex::tv {

class Program;
class Terminal;
class View;

// The view being drawn: where it lies on the screen and what of it shows.
struct DrawFrame {
  ScreenBuffer* target = nullptr;
  const View* view = nullptr;
  Point origin;  // the view's top-left, in screen cells
  Rect clip;     // the part of the screen it may write
  bool operator==(const DrawFrame&) const = default;
};

// The framework's own shared values. `Tv() = {}` puts them back as they
// are before the first application.
struct TvState {
  Program* program = nullptr;
  View* top_view = nullptr;
  DrawFrame drawing;
  // Something asked to be drawn again since the last screen update.
  bool screen_dirty = true;
  // The terminal's cells are unknown (video just started): send every cell.
  bool screen_lost = true;
  // History lists by number: the most recent entry last.
  std::map<std::uint8_t, std::vector<std::string>> history;

  bool operator==(const TvState&) const = default;
};

// The terminal and the four managers. They hold what the program borrowed
// (the terminal, the new handler, the signal actions) and are never reset
// as a whole: each manager's Done function gives its part back.
struct TvManagers {
  // The terminal the video and event managers drive; the ncurses terminal
  // unless a test or the console installed another.
  Terminal* terminal = nullptr;
  std::unique_ptr<Terminal> own_terminal;
  bool memory_started = false;
  bool video_started = false;
  bool events_started = false;
  bool sys_error_started = false;
  std::unique_ptr<char[]> safety_pool;
  std::new_handler previous_new_handler = nullptr;
  // What the hang-up, termination and interrupt signals did before.
  std::array<struct sigaction, 3> saved_signal_actions{};
};

TvState& Tv();
TvManagers& Managers();
// Forgets the running program, the drawing, the history lists (Tv() = {})
// and an end asked for by a signal.
void ResetTvState();

// Set from signal handlers (hang-up, termination): the program is to end.
extern volatile std::sig_atomic_t g_end_requested;

}  // namespace orvex::tv
