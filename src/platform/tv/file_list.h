// The file list of a file dialog: the directories of a directory (the
// parent ".." first) and then its files that match a wildcard, in two
// columns, sorted by name without regard to case. Typing letters moves to
// the first name that begins with them ("type for search"), Backspace takes
// the last letter back. Moving the focus tells the dialog (cmFileFocused);
// a double click or Space presses the dialog's default button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_find.h"
#include "platform/tv/list_viewer.h"

namespace orvex::tv {

class FileList : public ListViewer {
 public:
  FileList(const Rect& bounds, ScrollBar* scroll_bar);

  void Draw() override;
  void HandleEvent(Event& event) override;
  std::string GetText(int item, int max_chars) override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;

  // Lists `directory` (ending in "/") through `wild_card`.
  void ReadDirectory(std::string_view directory, std::string_view wild_card);
  // The same from one pattern: its directory part and its last part.
  void ReadDirectory(std::string_view pattern);

  const dos::FoundFile* FocusedEntry() const;
  const std::vector<dos::FoundFile>& entries() const { return entries_; }
  const std::string& directory() const { return directory_; }
  const std::string& wild_card() const { return wild_card_; }

 private:
  bool Search();

  std::vector<dos::FoundFile> entries_;
  std::string directory_;
  std::string wild_card_;
  std::string search_;
};

}  // namespace orvex::tv
