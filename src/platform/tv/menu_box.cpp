/*
 * Draws one drop-down and runs it until a key, a mouse event or a command ends it. Execute hands
 * keys to Key and mouse events to Mouse; these move current_, or record how the box ended in
 * exit_, with command_ or switch_to_ where needed, and return true. The menu bar reads these
 * fields after the modal run and acts on them. Items and bar are held by reference and must
 * outlive the box.
 */
#include "platform/tv/menu_box.h"

#include <algorithm>
#include <cctype>

#include "platform/tv/menu_bar.h"
#include "platform/tv/program.h"

namespace orvex::tv {
namespace {

// A blank either side of an item's text, a frame column either side of
// those, and two blanks between the name and its key text.
constexpr int kItemPadding = 2;
constexpr int kFrameWidth = 2;
constexpr int kParamGap = 2;

int ItemWidth(const MenuItem& item) {
  int width = CStrLen(item.name);
  if (!item.param.empty()) width += kParamGap + CStrLen(item.param);
  return width;
}

}  // namespace

MenuBox::MenuBox(const Rect& bounds, const std::vector<MenuItem>& items, MenuBar& bar)
    : View(bounds), items_(items), bar_(bar) {
  state |= sfShadow;
}

// The widest item sets the width: 14 cells of text give 14 + 2 + 2 = 18, and 3 items give a height
// of 5.
Rect MenuBox::BoundsFor(const std::vector<MenuItem>& items, Point at, int screen_width) {
  int inner = 0;
  for (const MenuItem& item : items)
    inner = std::max(inner, ItemWidth(item));
  const int width = inner + kItemPadding + kFrameWidth;
  const int height = static_cast<int>(items.size()) + kFrameWidth;
  // A box 18 wide asked for at column 70 of an 80-column screen moves to 62. One wider than the
  // screen starts at column 0 and runs past the right edge.
  const int x = std::max(std::min(at.x, screen_width - width), 0);
  return Rect(x, at.y, x + width, at.y + height);
}

// Disabled items count as selectable, so the cursor can rest on them and their help context shows;
// Choose is what refuses them.
bool MenuBox::Selectable(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  const MenuItem& item = items_[static_cast<std::size_t>(index)];
  return !item.IsSeparator();
}

void MenuBox::Draw() {
  const AttrPair normal = GetColor(0x0301);
  const AttrPair disabled = GetColor(0x0202);
  const AttrPair selected = GetColor(0x0604);
  const AttrPair selected_disabled = GetColor(0x0505);
  const auto frame = static_cast<Attr>(normal & 0xFF);
  DrawBuffer b;
  b.MoveChar(0, glyph::kSingleHorizontal, frame, size.x);
  b.PutChar(0, glyph::kSingleTopLeft);
  b.PutChar(size.x - 1, glyph::kSingleTopRight);
  WriteLine(0, 0, size.x, 1, b);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const MenuItem& item = items_[static_cast<std::size_t>(i)];
    if (item.IsSeparator()) {
      b.MoveChar(0, glyph::kSingleHorizontal, frame, size.x);
      b.PutChar(0, glyph::kSingleLeftTee);
      b.PutChar(size.x - 1, glyph::kSingleRightTee);
    } else {
      const bool here = i == current_;
      const AttrPair color =
          item.disabled ? (here ? selected_disabled : disabled) : (here ? selected : normal);
      b.MoveChar(0, glyph::kSingleVertical, frame, 1);
      b.MoveChar(1, ' ', static_cast<Attr>(color & 0xFF), size.x - 2);
      b.MoveCStr(2, item.name, color);
      // Right-aligned with one blank before the frame: in a box 18 wide, a key text of 5 cells
      // takes columns 11 to 15.
      if (!item.param.empty()) b.MoveCStr(size.x - 2 - CStrLen(item.param), item.param, color);
      b.MoveChar(size.x - 1, glyph::kSingleVertical, frame, 1);
    }
    WriteLine(0, i + 1, size.x, 1, b);
  }
  b.MoveChar(0, glyph::kSingleHorizontal, frame, size.x);
  b.PutChar(0, glyph::kSingleBottomLeft);
  b.PutChar(size.x - 1, glyph::kSingleBottomRight);
  WriteLine(0, size.y - 1, size.x, 1, b);
}

// Tries up to n steps in one direction, wrapping at the ends and passing over separators. With a
// separator at 1 of 3 items, a step of 1 from item 0 lands on 2. The limit ends the search when
// there is nothing selectable, leaving current_ as it was; with no items the loop body, and so the
// division by n, is not reached.
void MenuBox::Move(int step) {
  const auto n = static_cast<int>(items_.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((current_ + step * k) % n + n) % n;
    if (Selectable(i)) {
      current_ = i;
      DrawView();
      return;
    }
  }
}

int MenuBox::ItemAtRow(Point global) const {
  if (!MouseInView(global)) return -1;
  // Row 0 is the top frame, so item i lies in row i + 1. The two frame rows become -1 and the item
  // count, which Selectable rejects.
  const int row = MakeLocal(global).y - 1;
  return Selectable(row) ? row : -1;
}

// Returns false for a separator or a disabled item, which keeps the box open.
bool MenuBox::Choose(int index) {
  if (!Selectable(index) || items_[static_cast<std::size_t>(index)].disabled) return false;
  exit_ = MenuExit::kCommand;
  command_ = items_[static_cast<std::size_t>(index)].command;
  return true;
}

// A key; true when the drop-down is to close.
bool MenuBox::Key(const Event& event) {
  const KeyCode key = event.keyDown.keyCode;
  switch (key) {
    case kbUp:
      Move(-1);
      return false;
    case kbDown:
      Move(1);
      return false;
    case kbHome:
      // One step on from -1 tries item 0 first; End below steps back from 0, which wraps to the
      // last item.
      current_ = -1;
      Move(1);
      return false;
    case kbEnd:
      current_ = 0;
      Move(-1);
      return false;
    case kbEnter:
      return Choose(current_);
    case kbEsc:
      exit_ = MenuExit::kClose;
      return true;
    case kbLeft:
      exit_ = MenuExit::kLeft;
      return true;
    case kbRight:
      exit_ = MenuExit::kRight;
      return true;
    default:
      break;
  }
  // Alt keys are tried on the bar's titles before the items' own hot keys.
  if (const char alt = GetAltChar(key); alt != 0) {
    if (const int title = bar_.TitleFor(alt); title >= 0) {
      exit_ = MenuExit::kSwitch;
      switch_to_ = title;
      return true;
    }
  }
  const auto c = static_cast<char>(std::toupper(event.keyDown.charCode()));
  for (int i = 0; c != 0 && i < static_cast<int>(items_.size()); ++i) {
    if (Selectable(i) && HotKey(items_[static_cast<std::size_t>(i)].name) == c) {
      current_ = i;
      return Choose(i);
    }
  }
  // The search covers the whole menu, not just this box, so a shortcut from another drop-down
  // works here too.
  if (const MenuItem* item = FindShortcut(bar_.menu(), key)) {
    exit_ = MenuExit::kCommand;
    command_ = item->command;
    return true;
  }
  return false;
}

// A mouse event; true when the drop-down is to close.
bool MenuBox::Mouse(const Event& event) {
  const Point where = event.mouse.where;
  // Choosing on release lets both press-drag-release and a separate click work. A release on the
  // bar, as after the click that opened the box, does nothing.
  if (event.what == evMouseUp) return MouseInView(where) && Choose(ItemAtRow(where));
  if (event.what == evMouseMove && event.mouse.buttons == 0) return false;
  if (MouseInView(where)) {
    if (const int row = ItemAtRow(where); row >= 0 && row != current_) {
      current_ = row;
      DrawView();
    }
    return false;
  }
  if (bar_.MouseInView(where)) {
    const int title = bar_.TitleAt(bar_.MakeLocal(where).x);
    // The title already open is left out, or holding the mouse on it would close and reopen its
    // box.
    if (title >= 0 && title != bar_.current()) {
      exit_ = MenuExit::kSwitch;
      switch_to_ = title;
      return true;
    }
    return false;
  }
  // A press outside both box and bar closes the menu, while a drag that strays there does not.
  if (event.what == evMouseDown) {
    exit_ = MenuExit::kCloseAll;
    return true;
  }
  return false;
}

Command MenuBox::Execute() {
  current_ = -1;
  Move(1);
  while (true) {
    Event event;
    GetEvent(event);
    // Tested after the wait, since the program may have been told to end in the meantime; the
    // event just read is then dropped.
    if (ProgramEnding()) {
      exit_ = MenuExit::kCloseAll;
      return 0;
    }
    bool done = false;
    if (event.what == evKeyDown) {
      done = Key(event);
    } else if ((event.what & (evMouseDown | evMouseUp | evMouseMove)) != 0) {
      done = Mouse(event);
    } else if (event.what == evCommand) {
      exit_ = MenuExit::kForward;
      forwarded_ = event;
      done = true;
    }
    if (done) return exit_ == MenuExit::kCommand ? command_ : 0;
  }
}

HelpCtx MenuBox::GetHelpCtx() {
  if (Selectable(current_)) {
    const HelpCtx item = items_[static_cast<std::size_t>(current_)].help_ctx;
    // An item without a help context of its own falls back to the bar, which gives the open
    // title's.
    if (item != hcNoContext) return item;
  }
  return bar_.GetHelpCtx();
}

Palette MenuBox::GetPalette() const {
  return palettes::Menu();
}

}  // namespace orvex::tv
