/*
 * Paints a window's border, title and interior, and turns a mouse press on the top row into a
 * close command or a move. The owning window supplies the state: its flags and title decide what
 * is drawn and which presses count. Draw fills one row buffer three times, for the top, the middle
 * rows and the bottom. HandleEvent follows the mouse in a loop of its own until the press is over,
 * then clears the event.
 */
#include "platform/tv/frame.h"

#include <algorithm>

#include "platform/tv/group.h"
#include "platform/tv/window.h"

namespace orvex::tv {
namespace {

// Null when the owner is no Window or there is none; Draw then paints a plain single border and
// HandleEvent ignores the press.
Window* OwnerWindow(const Frame& frame) {
  return dynamic_cast<Window*>(frame.owner());
}

// Moves `window` so that the mouse keeps its place on the top row.
void DragWindow(Frame& frame, Window& window, Event& event) {
  Group* desk = window.owner();
  if (desk == nullptr) return;
  // The grip is the mouse position inside the window. On a desktop at the screen's origin, a
  // window at (10, 5) pressed at (14, 5) has grip (4, 0); with the mouse at (20, 8) it moves to
  // (16, 8).
  const Point grip = window.MakeLocal(event.mouse.where);
  window.SetState(sfDragging, true);
  while (frame.MouseEvent(event, evMouseMove)) {
    const Point at = desk->MakeLocal(event.mouse.where) - grip;
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow; a
    // window larger than the desktop stays at 0.
    window.MoveTo(std::clamp(at.x, 0, std::max(desk->size.x - window.size.x, 0)),
                  std::clamp(at.y, 0, std::max(desk->size.y - window.size.y, 0)));
  }
  window.SetState(sfDragging, false);
}

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
  grow_mode = gfGrowHiX | gfGrowHiY;
  // Group::RouteTo holds back events that are not in the mask, so broadcasts need this bit to
  // arrive.
  event_mask |= evBroadcast;
}

void Frame::Draw() {
  Window* window = OwnerWindow(*this);
  const bool active =
      window != nullptr && window->GetState(sfActive) && !window->GetState(sfDragging);
  const Attr color = MapColor(active ? 2 : 1);
  const std::uint8_t h = active ? glyph::kDoubleHorizontal : glyph::kSingleHorizontal;
  const std::uint8_t v = active ? glyph::kDoubleVertical : glyph::kSingleVertical;
  DrawBuffer b;

  b.MoveChar(0, h, color, size.x);
  b.PutChar(0, active ? glyph::kDoubleTopLeft : glyph::kSingleTopLeft);
  b.PutChar(size.x - 1, active ? glyph::kDoubleTopRight : glyph::kSingleTopRight);
  if (window != nullptr && !window->title.empty()) {
    // The icon's columns are reserved on both sides so that the title stays centred, and two more
    // for the blanks around it. A width of 40 leaves 40 - 10 - 2 = 28 columns; a title of 10
    // starts at column 15, with blanks at 14 and 25.
    const int room = size.x - 2 * (kCloseIconLeft + kCloseIconWidth) - 2;
    const int length = std::min(static_cast<int>(window->title.size()), std::max(room, 0));
    if (length > 0) {
      const int at = (size.x - length) / 2;
      b.MoveChar(at - 1, ' ', color, 1);
      b.MoveStr(at, window->title, color, length);
      b.MoveChar(at + length, ' ', color, 1);
    }
  }
  // The icon is shown under the same flags that HandleEvent tests, except that dragging also hides
  // it.
  if (active && window != nullptr && (window->flags & wfClose) != 0) {
    const Attr icon = MapColor(3);
    b.MoveChar(kCloseIconLeft, '[', color, 1);
    b.MoveChar(kCloseIconLeft + 1, glyph::kSquare, icon, 1);
    b.MoveChar(kCloseIconLeft + 2, ']', color, 1);
  }
  WriteLine(0, 0, size.x, 1, b);

  b.MoveChar(0, ' ', color, size.x);
  b.PutChar(0, v);
  b.PutChar(size.x - 1, v);
  WriteLine(0, 1, size.x, size.y - 2, b);

  b.MoveChar(0, h, color, size.x);
  b.PutChar(0, active ? glyph::kDoubleBottomLeft : glyph::kSingleBottomLeft);
  b.PutChar(size.x - 1, active ? glyph::kDoubleBottomRight : glyph::kSingleBottomRight);
  WriteLine(0, size.y - 1, size.x, 1, b);
}

void Frame::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what != evMouseDown) return;
  Window* window = OwnerWindow(*this);
  if (window == nullptr) return;
  const Point at = MakeLocal(event.mouse.where);
  if (at.y != 0) return;
  // On an inactive window the icon's columns count as ordinary top row, so a press there can start
  // a move.
  if ((window->flags & wfClose) != 0 && window->GetState(sfActive) && at.x >= kCloseIconLeft &&
      at.x < kCloseIconLeft + kCloseIconWidth) {
    // The click closes only when the button comes up over the icon.
    while (MouseEvent(event, evMouseMove)) {
    }
    if (event.what == evMouseUp) {
      const Point up = MakeLocal(event.mouse.where);
      if (up.y == 0 && up.x >= kCloseIconLeft && up.x < kCloseIconLeft + kCloseIconWidth)
        PutEvent(Event::CommandEvent(cmClose, window));
    }
    // The press is used up even when the button came up elsewhere and no command was sent.
    ClearEvent(event);
  } else if ((window->flags & wfMove) != 0) {
    DragWindow(*this, *window, event);
    ClearEvent(event);
  }
}

Palette Frame::GetPalette() const {
  return palettes::Frame();
}

}  // namespace orvex::tv
