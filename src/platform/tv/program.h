// The program: the group that fills the screen, with the desktop, the menu
// bar in the top row and the status line in the bottom row, and the event
// loop that feeds them. Its GetEvent is where every event comes from:
//
// - queued events first (PutEvent: a button's command, a menu's choice);
// - otherwise the screen is brought up to date (the views that asked are
//   drawn, changed cells sent) and the terminal is read, blocking at most
//   kIdleIntervalMs; when nothing comes, Idle() runs (and at least every
//   kIdleIntervalMs while events stream in);
// - a key press, or a click in the status line, goes to the status line
//   first, which may turn it into its command; so status keys work inside
//   modal dialogs too.
//
// Idle() keeps the status line on the help context of the view in focus;
// a program adds its own idle work after calling it. A hang-up or a
// termination signal ends every modal loop (dialogs with cmCancel, the
// program with cmQuit).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>

#include "platform/tv/group.h"
#include "platform/tv/screen_buffer.h"
#include "platform/tv/terminal.h"

namespace orvex::tv {

class Desktop;
class Dialog;
class MenuBar;
class StatusLine;

// How the program's parts are made: each factory gets the program's extent
// and returns its part, or nullptr for none.
struct ProgramInit {
  std::function<std::unique_ptr<StatusLine>(Rect)> create_status_line;
  std::function<std::unique_ptr<MenuBar>(Rect)> create_menu_bar;
  std::function<std::unique_ptr<Desktop>(Rect)> create_desktop;
};

inline constexpr int kIdleIntervalMs = 50;

class Program : public Group {
 public:
  // Missing factories take the defaults below.
  explicit Program(ProgramInit init = {});
  ~Program() override;

  // The defaults: a status line with "~Alt-X~ Exit" in the bottom row, an
  // empty menu bar in the top row, the desktop between them.
  static std::unique_ptr<StatusLine> InitStatusLine(Rect extent);
  static std::unique_ptr<MenuBar> InitMenuBar(Rect extent);
  static std::unique_ptr<Desktop> InitDesktop(Rect extent);

  // The event loop, until cmQuit; at once without a screen.
  void Run();
  void GetEvent(Event& event) override;
  void PutEvent(const Event& event) override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;
  virtual void Idle();
  virtual void OutOfMemory();

  // A view that may be used: nullptr (and the view destroyed) when memory
  // is low (after OutOfMemory) or the view is not valid (Valid(cmValid)).
  template <class V>
  std::unique_ptr<V> ValidView(std::unique_ptr<V> view) {
    if (!view) return nullptr;
    if (LowMemoryNow()) {
      view.reset();
      OutOfMemory();
      return nullptr;
    }
    if (!view->Valid(cmValid)) return nullptr;
    return view;
  }
  // ValidView, SetData(data), ExecView on the desktop, GetData(data) unless
  // cancelled; the dialog is destroyed. cmCancel when it was refused.
  template <class D>
  Command ExecuteDialog(std::unique_ptr<D> dialog, std::span<std::byte> data = {});

  // Draws every view again and sends every cell: after the terminal was
  // given to someone else.
  void Redraw();
  // Draws what asked for it and sends the cells that changed.
  void UpdateScreen();
  // The screen as the views last drew it.
  const ScreenBuffer& screen() const { return composed_; }
  // A hang-up or a termination signal came: every loop is to end.
  bool Ending() const;

  Desktop* desktop = nullptr;
  MenuBar* menu_bar = nullptr;
  StatusLine* status_line = nullptr;

 private:
  static bool LowMemoryNow();
  Event ReadTerminal();
  void Resize();
  // Draws the views when something asked; true when it did.
  bool ComposeIfNeeded();
  void SendToTerminal(Terminal& terminal, const ScreenBuffer& frame);
  void ShowTooSmall(Terminal& terminal, Point terminal_size);

  std::deque<Event> pending_;
  ScreenBuffer composed_;  // what the views drew
  ScreenBuffer shown_;     // what the terminal was sent
  Point cursor_at_;
  CursorShape cursor_shape_ = CursorShape::kHidden;
  Point shown_cursor_at_{-1, -1};
  CursorShape shown_cursor_shape_ = CursorShape::kHidden;
  std::int64_t last_idle_ms_ = 0;
  bool hung_up_ = false;
};

// Whether the running program is ending (a hang-up or a signal).
bool ProgramEnding();

}  // namespace orvex::tv

#include "platform/tv/desktop.h"

namespace orvex::tv {

template <class D>
Command Program::ExecuteDialog(std::unique_ptr<D> dialog, std::span<std::byte> data) {
  std::unique_ptr<D> checked = ValidView(std::move(dialog));
  if (!checked || desktop == nullptr) return cmCancel;
  if (!data.empty()) checked->SetData(data);
  const Command result = desktop->ExecView(checked);
  if (result != cmCancel && !data.empty()) checked->GetData(data);
  return result;
}

}  // namespace orvex::tv
