// A list box: a list viewer over a collection (sorted_collection.h) that it
// does not own; a row's text is the collection's ItemText. NewList gives it
// a list: the range becomes the item count and the first item is focused.
#pragma once

#include "platform/tv/list_viewer.h"
#include "platform/tv/sorted_collection.h"

namespace orvex::tv {

class ListBox : public ListViewer {
 public:
  // `scroll_bar` moves through the items (vertical, or horizontal for a
  // list of several columns).
  ListBox(const Rect& bounds, int num_cols, ScrollBar* scroll_bar);

  std::string GetText(int item, int max_chars) override;
  virtual void NewList(const Collection* list);
  const Collection* list() const { return list_; }

 private:
  const Collection* list_ = nullptr;
};

}  // namespace orvex::tv
