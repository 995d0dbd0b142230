/*
 * Shows a range of numbered items in one or more columns and keeps one of them focused; derived
 * classes supply the texts through GetText. Keys, mouse and wheel work out a target item and pass
 * it to FocusItemNum, which clamps it and hands it to FocusItem, where the scroll position, the
 * item bar and the screen are brought into line. The item bar mirrors focused_ in both directions,
 * so each side compares values before it sets the other. SetRange has to be called whenever the
 * number of items changes.
 */
#include "platform/tv/list_viewer.h"

#include <algorithm>

#include "platform/tv/group.h"
#include "platform/tv/scroll_bar.h"

namespace orvex::tv {
namespace {

constexpr std::string_view kEmpty = "<empty>";
// How far one notch of the wheel moves a one-column list.
constexpr int kWheelRows = 3;
// Lists longer than this do not measure their texts for the indent bar.
constexpr int kMeasuredItems = 4096;

}  // namespace

ListViewer::ListViewer(const Rect& bounds, int num_cols, ScrollBar* indent_bar, ScrollBar* item_bar)
    : View(bounds), num_cols_(std::max(num_cols, 1)), indent_bar_(indent_bar), item_bar_(item_bar) {
  options |= ofSelectable | ofFirstClick;
  event_mask |= evBroadcast | evMouseWheel;
  SetItemBar();
}

// The extra cell lets the last column reach the right edge: a width of 20 in 2 columns gives 11,
// with the divider in cell 10 and the second column starting at 11. What runs past the edge is not
// written out.
int ListViewer::ColumnWidth() const {
  return size.x / num_cols_ + 1;
}

std::string ListViewer::GetText(int, int) {
  return {};
}

bool ListViewer::IsSelected(int item) {
  return item == focused_;
}

void ListViewer::SelectItem(int) {
  if (owner() != nullptr) Message(owner(), evBroadcast, cmListItemSelected, this);
}

void ListViewer::Draw() {
  const Attr normal = MapColor(GetState(sfActive) ? 1 : 2);
  const Attr focus = MapColor(3);
  const Attr selected = MapColor(4);
  const Attr divider = MapColor(5);
  const int width = ColumnWidth();
  const int indent = indent_bar_ != nullptr ? indent_bar_->value() : 0;
  DrawBuffer b;
  for (int row = 0; row < size.y; ++row) {
    b.MoveChar(0, ' ', normal, size.x);
    for (int col = 0; col < num_cols_; ++col) {
      // Items run down each column before the next one: with 5 rows and top_item_ 0, row 2 of
      // column 1 shows item 7.
      const int item = top_item_ + col * size.y + row;
      const int x = col * width;
      Attr color = normal;
      // The focus colour needs the view itself to have the focus; otherwise the item falls through
      // to the selected colour, as IsSelected is true for it by default.
      if (GetState(sfFocused) && item == focused_ && range_ > 0) {
        color = focus;
      } else if (item < range_ && IsSelected(item)) {
        color = selected;
      }
      b.MoveChar(x, ' ', color, width);
      if (item < range_) {
        // Characters scrolled off to the left are asked for as well, so that enough text remains
        // after the indent is cut away.
        const std::string text = GetText(item, width + indent);
        if (indent < static_cast<int>(text.size()))
          b.MoveStr(x + 1, std::string_view(text).substr(static_cast<std::size_t>(indent)), color,
                    width - 2);
      } else if (item == 0 && range_ == 0) {
        b.MoveStr(x + 1, kEmpty, normal, width - 2);
      }
      if (col < num_cols_ - 1) b.MoveChar(x + width - 1, glyph::kSingleVertical, divider, 1);
    }
    WriteLine(0, row, size.x, 1, b);
  }
}

// Takes the item unchecked; FocusItemNum is the entry that clamps. One column scrolls just far
// enough: with 5 rows from item 0, focusing 7 makes 3 the top item. Several columns scroll by
// whole columns: with 2 columns of 5 rows, focusing 12 gives 12 - 2 - 5 = 5, so items 5 to 14
// show.
void ListViewer::FocusItem(int item) {
  focused_ = item;
  const int rows = std::max(size.y, 1);
  if (item < top_item_) {
    top_item_ = num_cols_ == 1 ? item : item - item % rows;
  } else if (item >= top_item_ + rows * num_cols_) {
    top_item_ = num_cols_ == 1 ? item - rows + 1 : item - item % rows - rows * (num_cols_ - 1);
  }
  top_item_ = std::max(top_item_, 0);
  // focused_ is already set here, so a change broadcast by the bar finds equal values and goes no
  // further.
  if (item_bar_ != nullptr && item_bar_->value() != item) item_bar_->SetValue(item);
  DrawView();
}

void ListViewer::FocusItemNum(int item) {
  if (range_ <= 0) return;
  FocusItem(std::clamp(item, 0, range_ - 1));
}

void ListViewer::SetRange(int range) {
  range_ = std::max(range, 0);
  // The focus stays where it was if the item still exists, and otherwise moves to the new last
  // item.
  focused_ = range_ == 0 ? 0 : std::min(focused_, range_ - 1);
  top_item_ = std::min(top_item_, focused_);
  SetItemBar();
  if (indent_bar_ != nullptr && num_cols_ == 1) {
    int widest = 0;
    for (int i = 0; i < std::min(range_, kMeasuredItems); ++i)
      widest = std::max(widest, static_cast<int>(GetText(i, DrawBuffer::kMaxWidth).size()));
    const int room = std::max(size.x - 2, 1);
    // The bar runs as far as the widest text sticks out: a text of 50 in a view 32 wide has 30
    // cells, so the maximum is 20.
    indent_bar_->SetParams(indent_bar_->value(), 0, std::max(widest - room, 0), room, 1);
  }
  DrawView();
}

void ListViewer::SetItemBar() {
  if (item_bar_ == nullptr) return;
  const int rows = std::max(size.y, 1);
  // A page in a single column is one row short of the view, which keeps one item in sight as
  // context. With several columns a page is the full view and a step is one column.
  const int page = num_cols_ == 1 ? std::max(rows - 1, 1) : rows * num_cols_;
  const int step = num_cols_ == 1 ? 1 : rows;
  item_bar_->SetParams(focused_, 0, std::max(range_ - 1, 0), page, step);
}

// Returns -1 outside the view, but the item may lie beyond the range where the view has blank
// rows, so callers must clamp or check it.
int ListViewer::ItemAt(Point local) const {
  if (!GetExtent().Contains(local)) return -1;
  const int col = local.x / ColumnWidth();
  if (col >= num_cols_) return -1;
  return top_item_ + col * size.y + local.y;
}

// Targets may run out of range, since FocusItemNum clamps them. Returns false for keys that are
// not used, which leaves the event to other views.
bool ListViewer::Key(const Event& event) {
  const int rows = std::max(size.y, 1);
  int target = focused_;
  switch (event.keyDown.keyCode) {
    case kbUp:
      --target;
      break;
    case kbDown:
      ++target;
      break;
    case kbLeft:
    case kbRight: {
      const int way = event.keyDown.keyCode == kbRight ? 1 : -1;
      if (num_cols_ > 1) {
        target += way * rows;
      } else if (indent_bar_ != nullptr) {
        indent_bar_->SetValue(indent_bar_->value() + way);
        return true;
      } else {
        return false;
      }
      break;
    }
    case kbPgDn:
      target += rows * num_cols_;
      break;
    case kbPgUp:
      target -= rows * num_cols_;
      break;
    case kbHome:
      target = top_item_;
      break;
    case kbEnd:
      // End goes to the last item in view, not of the list; Ctrl-PgDn does the latter.
      target = top_item_ + rows * num_cols_ - 1;
      break;
    case kbCtrlPgDn:
      target = range_ - 1;
      break;
    case kbCtrlPgUp:
      target = 0;
      break;
    default:
      if (event.keyDown.charCode() == ' ' && focused_ < range_) {
        SelectItem(focused_);
        return true;
      }
      return false;
  }
  FocusItemNum(target);
  return true;
}

void ListViewer::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      const int item = ItemAt(MakeLocal(event.mouse.where));
      if (event.mouse.doubleClick) {
        // The range test matters for an empty list, where focused_ is 0 and a double click on the
        // first row also gives item 0.
        if (item == focused_ && item < range_) SelectItem(item);
        ClearEvent(event);
        return;
      }
      if (item >= 0) FocusItemNum(item);
      while (MouseEvent(event, evMouseMove)) {
        const Point at = MakeLocal(event.mouse.where);
        // Beyond the upper or lower edge each mouse event moves the focus by one item, which
        // scrolls the list during a drag.
        if (at.y < 0) {
          FocusItemNum(focused_ - 1);
        } else if (at.y >= size.y) {
          FocusItemNum(focused_ + 1);
        } else if (const int under = ItemAt(at); under >= 0) {
          FocusItemNum(under);
        }
      }
      ClearEvent(event);
      break;
    }
    case evMouseWheel:
      // One notch moves a single column by 3 rows and several columns by one whole column.
      FocusItemNum(focused_ + event.mouse.wheel * (num_cols_ == 1 ? kWheelRows : size.y));
      ClearEvent(event);
      break;
    case evKeyDown:
      if (GetState(sfFocused) && Key(event)) ClearEvent(event);
      break;
    case evBroadcast:
      // A bar that was not given is a null pointer, so a broadcast without a source would
      // otherwise match it.
      if (event.message.source == nullptr) break;
      if (event.message.command == cmScrollBarClicked &&
          (event.message.source == item_bar_ || event.message.source == indent_bar_)) {
        Select();
      } else if (event.message.command == cmScrollBarChanged) {
        // This ignores the echo of a value that FocusItem has just set, while a move made on the
        // bar itself changes the focus.
        if (event.message.source == item_bar_ && item_bar_->value() != focused_) {
          FocusItemNum(item_bar_->value());
        } else if (event.message.source == indent_bar_) {
          DrawView();
        }
      }
      break;
    default:
      break;
  }
}

Palette ListViewer::GetPalette() const {
  return palettes::ListViewer();
}

}  // namespace orvex::tv
