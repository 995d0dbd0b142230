/*
 * Lays out, draws and drives a group of exclusive choices through two indexes: `value_`, the item
 * that carries the mark, and `sel_`, the item under the cursor. Draw, ItemAt and the cursor
 * placement all take their columns from ColumnX, so what is drawn and what a click hits agree.
 * Input from the user ends in MoveSel and, for a click, Space or a hot key, also in Press; a
 * derived class can hook in through the virtual MovedTo and Press. SetValue, which SetData uses,
 * bypasses both hooks.
 */
#include "platform/tv/radio_buttons.h"

#include <algorithm>
#include <cctype>

#include "platform/tv/group.h"

namespace orvex::tv {
namespace {

// " ( ) " before each item's text; the mark goes in the middle.
constexpr std::string_view kIcon = " ( ) ";
constexpr int kMarkColumn = 2;
constexpr int kColumnGap = 6;  // the icon and a blank between columns

}  // namespace

RadioButtons::RadioButtons(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  state |= sfCursorVis;
  cursor = {kMarkColumn, 0};
}

// Adds up the columns to the left, each its widest text plus the gap. With two rows and texts 3
// and 5 wide in the first column, item 2 starts at 5 + 6 = 11.
int RadioButtons::ColumnX(int item) const {
  const int rows = std::max(size.y, 1);
  int x = 0;
  for (int column = 0; column < item / rows; ++column) {
    int widest = 0;
    for (int i = column * rows; i < std::min((column + 1) * rows, Count()); ++i)
      widest = std::max(widest, CStrLen(items_[static_cast<std::size_t>(i)]));
    x += widest + kColumnGap;
  }
  return x;
}

int RadioButtons::ItemAt(Point local) const {
  const int rows = std::max(size.y, 1);
  if (local.y < 0 || local.y >= rows) return -1;
  for (int i = local.y; i < Count(); i += rows) {
    const int left = ColumnX(i);
    // The gap is one wider than the icon, so the blank between columns hits no item: a text 5 wide
    // at column 0 covers columns 0 to 9, and 10 is free.
    const int right =
        left + CStrLen(items_[static_cast<std::size_t>(i)]) + static_cast<int>(kIcon.size());
    if (local.x >= left && local.x < right) return i;
  }
  return -1;
}

void RadioButtons::Draw() {
  const AttrPair normal = GetColor(GetState(sfDisabled) ? 0x0505 : 0x0301);
  const AttrPair focused = GetColor(0x0402);
  const int rows = std::max(size.y, 1);
  DrawBuffer b;
  for (int y = 0; y < size.y; ++y) {
    b.MoveChar(0, ' ', static_cast<Attr>(normal & 0xFF), size.x);
    for (int i = y; i < Count(); i += rows) {
      const AttrPair color = (i == sel_ && GetState(sfFocused)) ? focused : normal;
      const int x = ColumnX(i);
      b.MoveStr(x, kIcon, static_cast<Attr>(color & 0xFF));
      if (i == value_) b.PutChar(x + kMarkColumn, glyph::kBullet);
      b.MoveCStr(x + static_cast<int>(kIcon.size()), items_[static_cast<std::size_t>(i)], color);
    }
    WriteLine(0, y, size.x, 1, b);
  }
}

void RadioButtons::MoveSel(int item) {
  if (Count() == 0) return;
  sel_ = item;
  MovedTo(item);
  const int rows = std::max(size.y, 1);
  cursor = {ColumnX(sel_) + kMarkColumn, sel_ % rows};
  DrawView();
}

void RadioButtons::Press(int item) {
  value_ = static_cast<std::uint16_t>(item);
  DrawView();
}

void RadioButtons::MovedTo(int item) {
  value_ = static_cast<std::uint16_t>(item);
}

void RadioButtons::SetValue(std::uint16_t value) {
  // The value is kept as given and only the cursor is clamped: 9 in a group of three puts the
  // cursor on item 2, draws no mark, and GetData still returns 9.
  value_ = value;
  sel_ = Count() == 0 ? 0 : std::min(static_cast<int>(value), Count() - 1);
  const int rows = std::max(size.y, 1);
  cursor = {ColumnX(sel_) + kMarkColumn, sel_ % rows};
  DrawView();
}

void RadioButtons::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (GetState(sfDisabled) || Count() == 0) return;
  if (event.what == evMouseDown) {
    const int item = ItemAt(MakeLocal(event.mouse.where));
    while (MouseEvent(event, evMouseMove)) {
    }
    // The press counts only when the button is released over the item it went down on.
    if (item >= 0 && event.what == evMouseUp && ItemAt(MakeLocal(event.mouse.where)) == item) {
      MoveSel(item);
      Press(item);
    }
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  const int rows = std::max(size.y, 1);
  const bool focused_phase =
      GetState(sfFocused) && owner() != nullptr && owner()->phase() == Group::Phase::kFocused;
  if (focused_phase) {
    int target = -1;
    switch (event.keyDown.keyCode) {
      case kbUp:
        target = (sel_ + Count() - 1) % Count();
        break;
      case kbDown:
        target = (sel_ + 1) % Count();
        break;
      case kbLeft:
        // Left from the first column goes to the last item: with two rows and five items, from 1
        // to 4, but from 4 to 2.
        target = sel_ - rows >= 0 ? sel_ - rows : Count() - 1;
        break;
      case kbRight:
        target = sel_ + rows < Count() ? sel_ + rows : 0;
        break;
      default:
        break;
    }
    if (target >= 0) {
      MoveSel(target);
      ClearEvent(event);
      return;
    }
    if (event.keyDown.charCode() == ' ') {
      Press(sel_);
      ClearEvent(event);
      return;
    }
  }
  // Out of focus, a plain letter counts only in the post-process phase, once the focused view has
  // had its chance to use it; Alt with the letter is accepted in every phase.
  const bool plain_allowed =
      owner() != nullptr && (owner()->phase() == Group::Phase::kPostProcess || GetState(sfFocused));
  for (int i = 0; i < Count(); ++i) {
    const char hot = HotKey(items_[static_cast<std::size_t>(i)]);
    if (hot == 0) continue;
    const bool alt_hot = event.keyDown.keyCode == GetAltCode(hot);
    const bool plain_hot = plain_allowed && std::toupper(event.keyDown.charCode()) == hot;
    if (alt_hot || plain_hot) {
      Select();
      MoveSel(i);
      Press(i);
      ClearEvent(event);
      return;
    }
  }
}

std::size_t RadioButtons::DataSize() {
  return sizeof(std::uint16_t);
}

void RadioButtons::GetData(std::span<std::byte> rec) {
  if (rec.size() < DataSize()) return;
  // Low byte first on any machine: 258 is stored as 2, 1.
  rec[0] = static_cast<std::byte>(value_ & 0xFF);
  rec[1] = static_cast<std::byte>(value_ >> 8);
}

void RadioButtons::SetData(std::span<const std::byte> rec) {
  if (rec.size() < DataSize()) return;
  SetValue(static_cast<std::uint16_t>(std::to_integer<unsigned>(rec[0]) |
                                      (std::to_integer<unsigned>(rec[1]) << 8)));
}

HelpCtx RadioButtons::GetHelpCtx() {
  if (help_ctx == hcNoContext) return hcNoContext;
  return static_cast<HelpCtx>(help_ctx + sel_);
}

Palette RadioButtons::GetPalette() const {
  return palettes::Cluster();
}

}  // namespace orvex::tv
