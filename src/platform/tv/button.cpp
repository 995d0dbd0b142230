/*
 * Draws a push button with its shadow and turns clicks, keys and default broadcasts into one call
 * of Press, which announces the press and then sends the command. Focus changes drive the default
 * role: a button gaining or losing focus broadcasts a grab or release through its owner, and the
 * bfDefault button answers by giving up or taking back the role.
 */
#include "platform/tv/button.h"

#include <cctype>

#include "platform/tv/group.h"
#include "platform/tv/managers.h"

namespace orvex::tv {
namespace {

char Upper(std::uint8_t c) {
  return static_cast<char>(std::toupper(c));
}

}  // namespace

Button::Button(const Rect& bounds, std::string_view title, Command command, std::uint8_t flags)
    : View(bounds),
      title_(title),
      command_(command),
      flags_(flags),
      am_default_((flags & bfDefault) != 0) {
  // Pre- and post-processing let the button see keys while another view has the focus, which the
  // hot keys need.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  event_mask |= evBroadcast;
}

void Button::Draw() {
  const int face = size.x - 1;  // the last column holds the shadow
  AttrPair color;
  if (GetState(sfDisabled))
    color = GetColor(0x0404);
  else if (GetState(sfFocused))
    color = GetColor(0x0703);
  else if (am_default_)
    color = GetColor(0x0602);
  else
    color = GetColor(0x0501);
  const Attr shadow = MapColor(8);

  DrawBuffer b;
  for (int y = 0; y + 1 < size.y; ++y) {
    b.MoveChar(0, ' ', static_cast<Attr>(color & 0xFF), face);
    // The title goes on the middle row of the face, whose last row is size.y - 2: a height of 4
    // gives rows 0 to 2 and the title on row 1.
    if (y == (size.y - 2) / 2) {
      const int length = CStrLen(title_);
      const int at = (flags_ & bfLeftJust) != 0 ? 1 : std::max((face - length) / 2, 0);
      b.MoveCStr(at, title_, color, face - at);
      // Without colours the focus shows as markers round the title.
      if (!ScreenHasColour() && GetState(sfFocused) && face >= 2) {
        b.PutChar(0, glyph::kTriangleRight);
        b.PutChar(face - 1, glyph::kTriangleLeft);
      }
    }
    // The half block at the top and the bottom row's start in column 1 set the shadow off from the
    // face, down and to the right.
    b.MoveChar(face, y == 0 ? glyph::kLowerHalf : glyph::kFullBlock, shadow, 1);
    WriteLine(0, y, size.x, 1, b);
  }
  b.MoveChar(0, ' ', shadow, 1);
  b.MoveChar(1, glyph::kUpperHalf, shadow, size.x - 1);
  WriteLine(0, size.y - 1, size.x, 1, b);
}

void Button::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      if (GetState(sfDisabled)) break;
      const Rect face(0, 0, size.x - 1, std::max(size.y - 1, 1));
      // Follows the mouse until the button is released. Only a release over the face presses, so
      // dragging off it cancels the click.
      while (MouseEvent(event, evMouseMove)) {
      }
      if (event.what == evMouseUp && face.Contains(MakeLocal(event.mouse.where))) Press();
      ClearEvent(event);
      break;
    }
    case evKeyDown: {
      const char hot = HotKey(title_);
      const bool alt_hot = hot != 0 && event.keyDown.keyCode == GetAltCode(hot);
      // The plain letter counts only in the post-process phase, after the focused view has had its
      // chance to use it as text.
      const bool plain_hot = hot != 0 && owner() != nullptr &&
                             owner()->phase() == Group::Phase::kPostProcess &&
                             Upper(event.keyDown.charCode()) == hot;
      const bool space = GetState(sfFocused) && event.keyDown.charCode() == ' ';
      if (alt_hot || plain_hot || space) {
        Press();
        ClearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (am_default_ && !GetState(sfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          if ((flags_ & bfDefault) != 0 && event.message.source != this) {
            am_default_ = event.message.command == cmReleaseDefault;
            DrawView();
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Button::SetState(std::uint16_t flags, bool enable) {
  View::SetState(flags, enable);
  if ((flags & sfFocused) != 0) MakeDefault(enable);
}

void Button::MakeDefault(bool enable) {
  // A bfDefault button sends no broadcasts of its own; its role changes only through those of the
  // other buttons.
  if ((flags_ & bfDefault) != 0) return;
  if (owner() != nullptr)
    Message(owner(), evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  am_default_ = enable;
  DrawView();
}

void Button::Press() {
  if (owner() != nullptr) Message(owner(), evBroadcast, cmRecordHistory, this);
  if ((flags_ & bfBroadcast) != 0) {
    Message(owner(), evBroadcast, command_, this);
  } else {
    PutEvent(Event::CommandEvent(command_, this));
  }
}

Palette Button::GetPalette() const {
  return palettes::Button();
}

}  // namespace orvex::tv
