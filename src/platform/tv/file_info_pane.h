// The information pane of a file dialog: the directory and wildcard listed,
// and the name, size (or "Directory"), date and time of the entry the file
// list has the focus on.
#pragma once

#include <string>

#include "platform/tv/view.h"

namespace orvex::tv {

class FileList;

class FileInfoPane : public View {
 public:
  explicit FileInfoPane(const Rect& bounds);
  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  // The second row's text for what the list shows now.
  std::string EntryText() const;

 private:
  const FileList* list_ = nullptr;
};

}  // namespace orvex::tv
