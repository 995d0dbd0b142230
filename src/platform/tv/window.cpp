/*
 * Adds a frame, the close command and Tab movement to a group. The group handles each event first,
 * so the window acts only on what its controls left uncleared.
 */
#include "platform/tv/window.h"

#include <memory>

#include "platform/tv/frame.h"

namespace orvex::tv {

Window::Window(const Rect& bounds, std::string_view window_title)
    : Group(bounds), title(window_title) {
  state |= sfShadow;
  options |= ofSelectable;
  frame_ = Insert(std::make_unique<Frame>(GetExtent()));
}

void Window::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmClose) {
    if ((flags & wfClose) != 0 &&
        (event.message.source == nullptr || event.message.source == this)) {
      // The cancel is queued rather than acted on here, so it arrives through GetEvent like other
      // commands.
      if (GetState(sfModal)) PutEvent(Event::CommandEvent(cmCancel, this));
      ClearEvent(event);
    }
  } else if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbTab) {
      FocusNext();
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbShiftTab) {
      FocusPrevious();
      ClearEvent(event);
    }
  }
}

void Window::SetState(std::uint16_t state_flags, bool enable) {
  Group::SetState(state_flags, enable);
  // Selecting or deselecting the window switches sfActive with it.
  if ((state_flags & sfSelected) != 0) Group::SetState(sfActive, enable);
}

Palette Window::GetPalette() const {
  return palettes::Dialog();
}

}  // namespace orvex::tv
