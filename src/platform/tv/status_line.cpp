/*
 * Shows the items of the first definition whose range holds the current help context, and turns
 * clicks and keys into their commands. Update picks the items when the context changes; Draw and
 * ItemAt then walk them with the same widths, so clicks match what is shown.
 */
#include "platform/tv/status_line.h"

namespace orvex::tv {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {
  options |= ofPreProcess;
  event_mask |= evBroadcast;
  grow_mode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  FindItems();
}

void StatusLine::FindItems() {
  items_ = nullptr;
  for (const StatusDef& def : defs_) {
    if (context_ >= def.min && context_ <= def.max) {
      items_ = &def.items;
      return;
    }
  }
}

void StatusLine::Update() {
  View* top = TopView();
  const HelpCtx context = top != nullptr ? top->GetHelpCtx() : hcNoContext;
  // `known_` lets the first call through even when the context equals the initial one.
  if (known_ && context == context_) return;
  known_ = true;
  context_ = context;
  FindItems();
  DrawView();
}

std::string StatusLine::Hint(HelpCtx) {
  return {};
}

const StatusItem* StatusLine::ItemAt(int x) const {
  if (items_ == nullptr) return nullptr;
  int at = 0;
  for (const StatusItem& item : *items_) {
    // An item without text takes no room on the line, yet its key still works in HandleEvent.
    if (item.text.empty()) continue;
    // One blank on each side: a text 10 wide takes 12 columns.
    const int width = CStrLen(item.text) + 2;
    if (x >= at && x < at + width) return &item;
    at += width;
  }
  return nullptr;
}

void StatusLine::Draw() {
  const AttrPair normal = GetColor(0x0301);
  const AttrPair selected = GetColor(0x0604);
  DrawBuffer b;
  b.MoveChar(0, ' ', static_cast<Attr>(normal & 0xFF), size.x);
  int x = 0;
  if (items_ != nullptr) {
    for (const StatusItem& item : *items_) {
      if (item.text.empty()) continue;
      const int width = CStrLen(item.text) + 2;
      if (x + width <= size.x) {
        const AttrPair color = &item == pressed_ ? selected : normal;
        b.MoveChar(x, ' ', static_cast<Attr>(color & 0xFF), width);
        b.MoveCStr(x + 1, item.text, color);
      }
      // Advances even past an item that did not fit, so later items and the hint cannot slip into
      // its place.
      x += width;
    }
  }
  const std::string hint = Hint(context_);
  if (!hint.empty() && x + static_cast<int>(kHintSeparator.size()) < size.x) {
    x += b.MoveStr(x, kHintSeparator, static_cast<Attr>(normal & 0xFF));
    b.MoveStr(x, hint, static_cast<Attr>(normal & 0xFF), size.x - x);
  }
  WriteLine(0, 0, size.x, 1, b);
}

void StatusLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == evMouseDown) {
    const StatusItem* item = nullptr;
    // Follows the mouse with the button down, highlighting the item under it; the release position
    // alone decides which command is sent, and a release outside sends none.
    do {
      item = MouseInView(event.mouse.where) ? ItemAt(MakeLocal(event.mouse.where).x) : nullptr;
      if (item != pressed_) {
        pressed_ = item;
        DrawView();
      }
    } while (MouseEvent(event, evMouseMove));
    pressed_ = nullptr;
    DrawView();
    if (event.what == evMouseUp && MouseInView(event.mouse.where))
      item = ItemAt(MakeLocal(event.mouse.where).x);
    else
      item = nullptr;
    if (item != nullptr) PutEvent(Event::CommandEvent(item->command, this));
    ClearEvent(event);
  } else if (event.what == evKeyDown && items_ != nullptr) {
    for (const StatusItem& item : *items_) {
      if (item.key_code != kbNoKey && event.keyDown.keyCode == item.key_code) {
        // The key event is rewritten in place, so the caller goes on with the command, whereas a
        // click queues its command through PutEvent.
        event = Event::CommandEvent(item.command, this);
        return;
      }
    }
  }
}

Palette StatusLine::GetPalette() const {
  return palettes::Menu();
}

}  // namespace orvex::tv
