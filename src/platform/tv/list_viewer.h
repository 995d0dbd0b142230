// A list viewer: rows of items in one or more columns, one item focused.
// The items come from GetText (derived classes say what they are). Up, Down,
// PgUp, PgDn, Home, End (and Left, Right between columns) move the focus;
// a click focuses, a drag follows the mouse, the wheel scrolls, a double
// click or Space selects (SelectItem). An item scroller (any orientation)
// follows the focus and moves it; an indent scroller shifts long texts of a
// one-column list sideways.
#pragma once

#include <string>

#include "platform/tv/view.h"

namespace orvex::tv {

class ScrollBar;

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, int num_cols, ScrollBar* indent_bar, ScrollBar* item_bar);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  // The text of `item`, at most `max_chars` of it.
  virtual std::string GetText(int item, int max_chars);
  virtual bool IsSelected(int item);
  // Double click or Space: tells the owner (cmListItemSelected).
  virtual void SelectItem(int item);
  virtual void FocusItem(int item);
  // Focuses `item` kept within the range.
  void FocusItemNum(int item);
  // The number of items. The focus stays within the new range.
  void SetRange(int range);

  int range() const { return range_; }
  int focused() const { return focused_; }
  int top_item() const { return top_item_; }
  int num_cols() const { return num_cols_; }

 protected:
  int ItemAt(Point local) const;
  int ColumnWidth() const;

 private:
  void SetItemBar();
  bool Key(const Event& event);

  int num_cols_;
  ScrollBar* indent_bar_;
  ScrollBar* item_bar_;
  int range_ = 0;
  int focused_ = 0;
  int top_item_ = 0;
};

}  // namespace orvex::tv
