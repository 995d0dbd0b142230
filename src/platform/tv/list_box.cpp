/*
 * Feeds a list viewer from a borrowed collection, which must outlive its use here; the item count
 * is taken in NewList, so call that again after the collection changes.
 */
#include "platform/tv/list_box.h"

namespace orvex::tv {

ListBox::ListBox(const Rect& bounds, int num_cols, ScrollBar* scroll_bar)
    : ListViewer(bounds, num_cols, nullptr, scroll_bar) {}

std::string ListBox::GetText(int item, int max_chars) {
  if (list_ == nullptr || item < 0 || static_cast<std::size_t>(item) >= list_->Count()) return {};
  std::string text = list_->ItemText(static_cast<std::size_t>(item));
  if (max_chars >= 0 && text.size() > static_cast<std::size_t>(max_chars))
    text.resize(static_cast<std::size_t>(max_chars));
  return text;
}

void ListBox::NewList(const Collection* list) {
  list_ = list;
  // The range is set before the focus, because FocusItem does not check its argument.
  SetRange(list_ != nullptr ? static_cast<int>(list_->Count()) : 0);
  if (range() > 0) FocusItem(0);
  DrawView();
}

}  // namespace orvex::tv
