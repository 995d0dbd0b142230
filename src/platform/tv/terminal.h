// The seam between the framework and whatever shows its cells and types its
// keys: the ncurses terminal for a person, the headless terminal for tests.
// The framework never talks to a terminal library itself; the video manager
// starts and stops the screen side, the event manager the input side.
#pragma once

#include <cstdint>
#include <span>

#include "platform/tv/cell.h"
#include "platform/tv/event.h"
#include "platform/tv/geometry.h"

namespace orvex::tv {

enum class CursorShape : std::uint8_t { kHidden, kUnderline, kBlock };

struct TerminalInput {
  enum class Kind : std::uint8_t {
    kNone,    // nothing came within the time-out
    kEvent,   // a key or mouse event
    kResize,  // the terminal changed size
    kHangUp,  // the terminal went away: input ended
  };
  Kind kind = Kind::kNone;
  Event event;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The screen: taken over by StartVideo (false when there is no usable
  // terminal), given back as it was found by StopVideo.
  virtual bool StartVideo() = 0;
  virtual void StopVideo() = 0;
  virtual Point Size() = 0;
  virtual bool HasColour() = 0;
  // Cells for row `y` from column `x`; shown at the next Present.
  virtual void WriteCells(int x, int y, std::span<const Cell> cells) = 0;
  virtual void SetCursor(Point at, CursorShape shape) = 0;
  virtual void Present() = 0;

  // Keyboard and mouse: StartInput on, StopInput off (the terminal then
  // reads nothing, so another reader may have the keys).
  virtual void StartInput() = 0;
  virtual void StopInput() = 0;
  // Waits at most `timeout_ms` for input; blocks in the read, never spins.
  virtual TerminalInput Read(int timeout_ms) = 0;

  // Milliseconds of a monotonic clock (virtual for the headless terminal).
  virtual std::int64_t NowMs() = 0;
};

}  // namespace orvex::tv
