// How the console drives the terminal. A backend is the one thing that
// writes control sequences to the terminal and reads its keys; the console
// (console.h) holds exactly one and decides when each operation may run.
//
// Two backends: the plain terminal (plain_terminal.h), in force until the
// text interface starts, and the text framework's ncurses backend, which
// draws the text screens and reads their keys itself while it holds the
// terminal. A backend implements:
//
//   Clear        clears the text screen (the run time's ClrScr). The screen
//                image clears it as a graphics episode opens, which is after
//                the text interface has been suspended.
//   Suspend      hands the terminal over, to a graphics episode or a child
//   Resume       program, with everything written so far on show, and takes
//                it back as it was. The console nests them: the backend sees
//                only the outermost pair.
//   ReadsKeys    whether the backend reads standard input itself while it
//                holds the terminal (ncurses does, a plain terminal does not).
//   StartKeys    the one key reader for graphics screens without a window:
//   ReadKeys     the terminal's bytes as typed (raw mode, no echo), taken by
//   StopKeys     polling. StartKeys is false when there is no terminal. The
//                console never starts it while a backend that reads keys
//                itself holds the terminal, and stops it before such a
//                backend takes the terminal back, so two readers never share
//                standard input.
//   WaitKeys     waits up to a time for typed bytes (or a terminal's reply)
//                to read; false at once when the key reader is not running,
//                and false as soon as `stop_fd` (the run's stop, -1 for
//                none) becomes readable.
//   ShowsProgressLine  whether a progress line can be shown (a terminal on
//   ShowProgress       the progress stream); ShowProgress replaces the line
//   EndProgress        shown with a new one, EndProgress ends it with a line
//                      end so that the next output starts on a line of its own.
//   Size         the terminal's size in cells and, where it tells them, pixels;
//                false when the text screen is not a terminal.
//   Write        bytes for the terminal as they stand (a picture drawn in it),
//                without waiting: returns how many it took, which may be fewer
//                than offered while the terminal is busy. WaitWritable waits
//                up to a time for room to write more, or for `stop_fd`.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orvex::console {

// The terminal's size: cells, and the pixels of its text area (0 when the
// terminal does not say).
struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int width_px = 0;
  int height_px = 0;
  bool operator==(const TerminalSize&) const = default;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  virtual void Clear() = 0;

  virtual void Suspend() = 0;
  virtual void Resume() = 0;

  virtual bool ReadsKeys() const = 0;
  virtual bool StartKeys() = 0;
  virtual std::size_t ReadKeys(std::span<char> bytes) = 0;
  virtual void StopKeys() = 0;
  virtual bool WaitKeys(int timeout_ms, int stop_fd) = 0;

  virtual bool ShowsProgressLine() const = 0;
  virtual void ShowProgress(std::string_view line) = 0;
  virtual void EndProgress() = 0;

  virtual bool Size(TerminalSize& size) = 0;
  virtual std::size_t Write(std::string_view bytes) = 0;
  virtual bool WaitWritable(int timeout_ms, int stop_fd) = 0;
};

}  // namespace orvex::console
