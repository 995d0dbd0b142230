// The change-directory dialog: a directory-name line (with its history), the
// directory tree (the current directory's ancestors and its
// subdirectories), and the buttons OK, Chdir (show the tree of the directory
// named or chosen) and Revert (back to the directory at the start). Moving
// in the tree puts the directory's path in the line. Accepting changes the
// process's current directory to the line's; a directory that does not
// exist, or cannot be entered, is refused with a message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tv/dialog.h"
#include "platform/tv/history.h"
#include "platform/tv/list_viewer.h"

namespace orvex::tv {

class InputLine;

inline constexpr std::uint16_t cdNormal = 0x0000;

// The tree of one directory, as the list rows show it.
class DirListBox : public ListViewer {
 public:
  DirListBox(const Rect& bounds, ScrollBar* scroll_bar);

  std::string GetText(int item, int max_chars) override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;
  // Shows the tree of `dir` (an absolute path) with `dir` focused.
  void NewDirectory(const std::string& dir);

  // The path of the directory the focus is on; empty for none.
  std::string FocusedPath() const;
  const std::string& directory() const { return directory_; }

 private:
  struct Entry {
    std::string text;
    std::string path;
  };
  std::vector<Entry> entries_;
  std::string directory_;
};

class ChangeDirDialog : public Dialog {
 public:
  ChangeDirDialog(std::uint16_t options, HistoryId history_id);

  void HandleEvent(Event& event) override;
  bool Valid(Command command) override;

  InputLine* dir_input() const { return dir_input_; }
  DirListBox* dir_list() const { return dir_list_; }

 private:
  void ShowTree(const std::string& dir);

  InputLine* dir_input_;
  DirListBox* dir_list_;
  std::string start_dir_;
};

}  // namespace orvex::tv
