/*
 * Runs the text-mode program as the root of the view tree: it hands out events, composes the views
 * into a buffer and sends the terminal the cells that changed. GetEvent takes events queued by
 * PutEvent first; otherwise it updates the screen and waits in ReadTerminal, which also drives
 * Idle and notices a hang-up. UpdateScreen works from composed_, the frame just drawn, and shown_,
 * the frame last sent. In the shared TvState, screen_dirty asks for the views to be drawn again
 * and screen_lost for every cell to be sent again.
 */
#include "platform/tv/program.h"

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/tv/draw_context.h"
#include "platform/tv/managers.h"
#include "platform/tv/menu_bar.h"
#include "platform/tv/status_line.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {
namespace {

constexpr Cell kBlank{' ', 0x07};

// The chain of current views from `root` down to the view in focus.
std::vector<View*> FocusChain(View* root) {
  // Never empty: the root is in it even when nothing has the focus. A hidden current view ends the
  // chain, so the last entry may be a group.
  std::vector<View*> chain{root};
  for (auto* group = dynamic_cast<Group*>(root); group != nullptr;) {
    View* current = group->Current();
    if (current == nullptr || !current->GetState(sfVisible)) break;
    chain.push_back(current);
    group = dynamic_cast<Group*>(current);
  }
  return chain;
}

// Whether the cell at `global` of view chain[i] is covered by a view drawn
// after it.
bool Covered(const std::vector<View*>& chain, Point global) {
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const auto* parent = static_cast<const Group*>(chain[i - 1]);
    // A point outside any view of the chain is clipped away, which hides the cursor just as a
    // covering view does.
    if (!chain[i]->MouseInView(global)) return true;
    bool after = false;
    for (const auto& sibling : parent->children()) {
      if (sibling.get() == chain[i]) {
        // Siblings before this one in the list are drawn under it and cannot cover it; only
        // visible ones after it count.
        after = true;
      } else if (after && sibling->GetState(sfVisible) && sibling->MouseInView(global)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

Program::Program(ProgramInit init) : Group(Rect({0, 0}, ScreenSize())) {
  TvState& tv = Tv();
  // Set before the desktop, status line and menu bar are made, so that the program can be found
  // through Tv() meanwhile.
  tv.program = this;
  state = sfVisible | sfSelected | sfFocused | sfModal;
  options = 0;
  composed_.Resize(size.x, size.y);
  if (!init.create_desktop) init.create_desktop = &Program::InitDesktop;
  if (!init.create_status_line) init.create_status_line = &Program::InitStatusLine;
  if (!init.create_menu_bar) init.create_menu_bar = &Program::InitMenuBar;
  desktop = Insert(init.create_desktop(GetExtent()));
  status_line = Insert(init.create_status_line(GetExtent()));
  menu_bar = Insert(init.create_menu_bar(GetExtent()));
  if (Managers().terminal != nullptr) last_idle_ms_ = Managers().terminal->NowMs();
}

Program::~Program() {
  TvState& tv = Tv();
  if (tv.program == this) tv.program = nullptr;
  tv.top_view = nullptr;
}

std::unique_ptr<StatusLine> Program::InitStatusLine(Rect extent) {
  extent.a.y = extent.b.y - 1;
  return std::make_unique<StatusLine>(
      extent, std::vector<StatusDef>{{0, 0xFFFF, {{"~Alt-X~ Exit", kbAltX, cmQuit}}}});
}

std::unique_ptr<MenuBar> Program::InitMenuBar(Rect extent) {
  extent.b.y = extent.a.y + 1;
  return std::make_unique<MenuBar>(extent, std::vector<MenuItem>{});
}

std::unique_ptr<Desktop> Program::InitDesktop(Rect extent) {
  // Leaves the top row to the menu bar and the bottom row to the status line. The lower edge is
  // exclusive: on 80 x 25 the desktop runs from 1 to 24, rows 1 to 23, and the status line has row
  // 24.
  extent.a.y += 1;
  extent.b.y -= 1;
  return std::make_unique<Desktop>(extent);
}

void Program::Run() {
  if (Managers().video_started) Execute();
}

bool Program::Ending() const {
  return hung_up_ || StopInUse().stopped();
}

bool ProgramEnding() {
  const Program* program = Tv().program;
  // Also answers when there is no Program; then the stop request alone decides.
  return StopInUse().stopped() || (program != nullptr && program->Ending());
}

bool Program::LowMemoryNow() {
  return LowMemory();
}

void Program::GetEvent(Event& event) {
  // Queued events come out even while the program is ending, and without a screen update or a
  // wait.
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else if (Ending()) {
    event = Event{};
  } else {
    if (status_line != nullptr) status_line->Update();
    UpdateScreen();
    event = ReadTerminal();
  }
  // The status line sees keys, and presses on itself, before the caller does, queued events
  // included. It gets the event by reference, so what the caller receives may have been changed.
  if (status_line != nullptr &&
      ((event.what & evKeyDown) != 0 ||
       ((event.what & evMouseDown) != 0 && status_line->MouseInView(event.mouse.where))))
    status_line->HandleEvent(event);
}

Event Program::ReadTerminal() {
  Terminal* terminal = CurrentTerminal();
  const std::int64_t before = terminal->NowMs();
  // Waits no longer than until the next idle call is due: 30 ms after the last one,
  // kIdleIntervalMs - 30 remain. The clamp gives 0, a mere look, when it is overdue.
  const auto timeout = static_cast<int>(
      std::clamp<std::int64_t>(last_idle_ms_ + kIdleIntervalMs - before, 0, kIdleIntervalMs));
  const TerminalInput input = terminal->Read(timeout);
  Event event;
  switch (input.kind) {
    case TerminalInput::Kind::kHangUp:
      // The terminal is gone: the whole program stops, not only the loops.
      hung_up_ = true;
      StopInUse().Request();
      return event;
    case TerminalInput::Kind::kResize:
      Resize();
      break;
    case TerminalInput::Kind::kEvent:
      event = input.event;
      // The terminal reads Ctrl+C as a byte; it stops the program as the
      // interrupt signal does wherever else it is typed.
      if ((event.what & evKeyDown) != 0 && event.keyDown.keyCode == kbCtrlC) {
        StopInUse().Request(SIGINT);
        event = Event{};
      }
      break;
    case TerminalInput::Kind::kNone:
      break;
  }
  if (Ending()) return Event{};
  const std::int64_t now = terminal->NowMs();
  // The second condition keeps Idle running under a steady stream of input, when no read comes
  // back empty.
  if (event.what == evNothing || now - last_idle_ms_ >= kIdleIntervalMs) {
    last_idle_ms_ = now;
    Idle();
  }
  return event;
}

void Program::PutEvent(const Event& event) {
  pending_.push_back(event);
}

void Program::HandleEvent(Event& event) {
  // The views go first, so one that clears the quit command keeps the program running.
  Group::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

Palette Program::GetPalette() const {
  return ScreenHasColour() ? ApplicationColourPalette() : ApplicationMonochromePalette();
}

void Program::Idle() {
  if (status_line != nullptr) status_line->Update();
}

void Program::OutOfMemory() {}

void Program::Redraw() {
  TvState& tv = Tv();
  tv.screen_dirty = true;
  tv.screen_lost = true;
}

void Program::Resize() {
  const Point new_size = ScreenSize();
  if (new_size != size) {
    ChangeBounds(Rect({0, 0}, new_size));
    composed_.Resize(new_size.x, new_size.y);
  }
  // Done even at an unchanged size, since the terminal may have disturbed its cells.
  Redraw();
}

bool Program::ComposeIfNeeded() {
  TvState& tv = Tv();
  if (!tv.screen_dirty && composed_.size() == size) return false;
  if (composed_.size() != size) composed_.Resize(size.x, size.y);
  composed_.Fill(kBlank);
  DrawTree(*this, composed_);
  tv.screen_dirty = false;

  // Hidden unless every test below passes: a view other than the program has the focus and wants a
  // cursor, which lies inside it, uncovered and on the screen.
  cursor_shape_ = CursorShape::kHidden;
  const std::vector<View*> chain = FocusChain(this);
  View* focused = chain.back();
  if (focused == this || !focused->GetState(sfCursorVis) || !focused->GetState(sfFocused))
    return true;
  if (!focused->GetExtent().Contains(focused->cursor)) return true;
  const Point global = focused->MakeGlobal(focused->cursor);
  if (Covered(chain, global) || !Rect({0, 0}, composed_.size()).Contains(global)) return true;
  cursor_at_ = global;
  cursor_shape_ = focused->GetState(sfCursorIns) ? CursorShape::kBlock : CursorShape::kUnderline;
  return true;
}

void Program::SendToTerminal(Terminal& terminal, const ScreenBuffer& frame) {
  TvState& tv = Tv();
  bool sent = false;
  if (tv.screen_lost || shown_.size() != frame.size()) {
    shown_ = frame;
    for (int y = 0; y < frame.height(); ++y)
      terminal.WriteCells(0, y, std::span(frame.Row(y), static_cast<std::size_t>(frame.width())));
    tv.screen_lost = false;
    // No cursor lies here, so the position counts as unknown after a full repaint.
    shown_cursor_at_ = {-1, -1};
    sent = true;
  } else {
    for (int y = 0; y < frame.height(); ++y) {
      int x = 0;
      while (x < frame.width()) {
        if (frame.At(x, y) == shown_.At(x, y)) {
          ++x;
          continue;
        }
        const int start = x;
        // Gathers a run of neighbouring changed cells into one write, bringing shown_ up to date
        // on the way. If cells 3, 4, 5 and 9 differ, two writes go out: three cells at 3 and one
        // at 9.
        while (x < frame.width() && !(frame.At(x, y) == shown_.At(x, y))) {
          shown_.At(x, y) = frame.At(x, y);
          ++x;
        }
        terminal.WriteCells(start, y,
                            std::span(frame.Row(y) + start, static_cast<std::size_t>(x - start)));
        sent = true;
      }
    }
  }
  // A moved or reshaped cursor is sent even when no cell changed; with neither, the terminal is
  // left alone.
  if (sent || cursor_at_ != shown_cursor_at_ || cursor_shape_ != shown_cursor_shape_) {
    terminal.SetCursor(cursor_at_, cursor_shape_);
    shown_cursor_at_ = cursor_at_;
    shown_cursor_shape_ = cursor_shape_;
    terminal.Present();
  }
}

void Program::ShowTooSmall(Terminal& terminal, Point terminal_size) {
  ScreenBuffer notice(terminal_size.x, terminal_size.y);
  notice.Fill(kBlank);
  const std::string text = "Terminal too small (" + std::to_string(terminal_size.x) + " x " +
                           std::to_string(terminal_size.y) + "): at least " +
                           std::to_string(kMinScreenSize.x) + " x " +
                           std::to_string(kMinScreenSize.y) + " needed.";
  for (int x = 0; x < terminal_size.x && x < static_cast<int>(text.size()); ++x)
    notice.At(x, 0).ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(x)]);
  cursor_shape_ = CursorShape::kHidden;
  SendToTerminal(terminal, notice);
  // The views are drawn afresh once the terminal is large enough again.
  Tv().screen_dirty = true;
}

void Program::UpdateScreen() {
  TvState& tv = Tv();
  if (!Managers().video_started) return;
  Terminal& terminal = *CurrentTerminal();
  const Point terminal_size = terminal.Size();
  if (terminal_size.x < kMinScreenSize.x || terminal_size.y < kMinScreenSize.y) {
    ShowTooSmall(terminal, terminal_size);
    return;
  }
  // Nothing drawn and nothing lost: the terminal shows the screen already.
  if (!ComposeIfNeeded() && !tv.screen_lost && shown_.size() == composed_.size()) return;
  SendToTerminal(terminal, composed_);
}

}  // namespace orvex::tv
