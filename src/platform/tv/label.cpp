/*
 * Draws a caption and passes the focus on to the linked view when the caption is clicked or its
 * hot key is pressed. Focus broadcasts from that view make it redraw, since its colours depend on
 * the link's state.
 */
#include "platform/tv/label.h"

#include <cctype>

#include "platform/tv/group.h"

namespace orvex::tv {

Label::Label(const Rect& bounds, std::string_view text, View* link)
    : View(bounds), text_(text), link_(link) {
  options |= ofPreProcess | ofPostProcess;
  event_mask |= evBroadcast;
}

void Label::Draw() {
  const bool light = link_ != nullptr && link_->GetState(sfFocused);
  const AttrPair color = GetColor(light ? 0x0402 : 0x0301);
  DrawBuffer b;
  b.MoveChar(0, ' ', static_cast<Attr>(color & 0xFF), size.x);
  b.MoveCStr(1, text_, color, size.x - 1);
  WriteLine(0, 0, size.x, 1, b);
}

void Label::FocusLink(Event& event) {
  if (link_ != nullptr && (link_->options & ofSelectable) != 0) link_->Select();
  // The event is used up even if there is no link or it cannot be selected.
  ClearEvent(event);
}

void Label::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == evMouseDown) {
    FocusLink(event);
  } else if (event.what == evKeyDown) {
    const char hot = HotKey(text_);
    if (hot == 0) return;
    const bool alt_hot = event.keyDown.keyCode == GetAltCode(hot);
    // The plain letter counts only in the post-process phase, after the focused view has had the
    // chance to take it as typing.
    const bool plain_hot = owner() != nullptr && owner()->phase() == Group::Phase::kPostProcess &&
                           std::toupper(event.keyDown.charCode()) == hot;
    if (alt_hot || plain_hot) FocusLink(event);
  } else if (event.what == evBroadcast && (event.message.command == cmReceivedFocus ||
                                           event.message.command == cmReleasedFocus)) {
    if (event.message.source == link_) DrawView();
  }
}

Palette Label::GetPalette() const {
  return palettes::Label();
}

}  // namespace orvex::tv
