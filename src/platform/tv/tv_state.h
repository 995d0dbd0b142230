// The framework's globals, in two structs: its own (the running program,
// the view that runs the innermost modal loop, the drawing now under way,
// the history lists), with one reset, and the terminal and the four
// managers. Everything else lives in the views.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/stop/stop_signals.h"
#include "platform/stop/stop_token.h"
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
// (the terminal, the new handler, the signals, the stop) and are never reset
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
  // The stop the framework answers to: the program's (UseStopToken), or
  // its own, into which the system-error handler catches the hang-up,
  // termination and interrupt signals while it runs.
  stop::StopToken* stop = nullptr;
  stop::StopToken own_stop;
  std::unique_ptr<stop::StopSignals> own_signals;
};

TvState& Tv();
TvManagers& Managers();
// Forgets the running program, the drawing, the history lists (Tv() = {})
// and a stop of the framework's own.
void ResetTvState();

// The stop in use: the program's, else the framework's own.
stop::StopToken& StopInUse();

}  // namespace orvex::tv
