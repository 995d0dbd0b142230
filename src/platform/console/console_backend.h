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
//   ShowsProgressLine  whether a progress line can be shown (a terminal on
//   ShowProgress       the progress stream); ShowProgress replaces the line
//   EndProgress        shown with a new one, EndProgress ends it with a line
//                      end so that the next output starts on a line of its own.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orvex::console {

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

  virtual bool ShowsProgressLine() const = 0;
  virtual void ShowProgress(std::string_view line) = 0;
  virtual void EndProgress() = 0;
};

}  // namespace orvex::console
