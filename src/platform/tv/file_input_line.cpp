/*
 * Copies the list's focused entry into the name line, except while the line is selected, so that
 * moving through the list never overwrites a name being typed.
 */
#include "platform/tv/file_input_line.h"

#include "platform/tv/file_list.h"

namespace orvex::tv {

FileInputLine::FileInputLine(const Rect& bounds, int longest) : InputLine(bounds, longest) {
  event_mask |= evBroadcast;
}

void FileInputLine::HandleEvent(Event& event) {
  InputLine::HandleEvent(event);
  if (event.what != evBroadcast || event.message.command != cmFileFocused || GetState(sfSelected))
    return;
  const auto* list = dynamic_cast<const FileList*>(event.message.source);
  const dos::FoundFile* entry = list != nullptr ? list->FocusedEntry() : nullptr;
  if (entry == nullptr) return;
  data = entry->directory ? entry->name + "/" + list->wild_card() : entry->name;
  if (static_cast<int>(data.size()) > max_len) data.resize(static_cast<std::size_t>(max_len));
  SelectAll(false);
  DrawView();
}

}  // namespace orvex::tv
