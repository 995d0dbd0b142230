/*
 * Lets the user pick a directory by name or from a tree, and makes it the process's current one on
 * OK. The list box builds its rows from a path and the subdirectories found on disk, and reports
 * focus moves by broadcast and selections by command. The dialog receives both: a focus move
 * copies the path into the input line, a selection or the Chdir button rebuilds the tree from that
 * line. The line, not the focused row, decides what is accepted.
 */
#include "platform/tv/change_dir_dialog.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "platform/dos/dos_find.h"
#include "platform/dos/dos_path.h"
#include "platform/tv/button.h"
#include "platform/tv/file_paths.h"
#include "platform/tv/input_line.h"
#include "platform/tv/label.h"
#include "platform/tv/message_box.h"
#include "platform/tv/scroll_bar.h"

namespace orvex::tv {
namespace {

constexpr std::string_view kInvalidDirectory = "\x03Invalid directory.";
constexpr int kPathLength = 255;
// Tree branches: the path down to the directory, then its subdirectories.
constexpr std::string_view kDown = "\xC0\xC4\xC2";    // └─┬
constexpr std::string_view kBranch = "\xC3\xC4\xC4";  // ├──
constexpr std::string_view kLast = "\xC0\xC4\xC4";    // └──
// Two columns per level put each row's corner under the third character of its parent's branch.
constexpr int kIndent = 2;

// The parts of an absolute path: "/a/b/" gives "a", "b".
std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 1;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Skips the empty parts that doubled slashes would give: "/a//b" still yields "a" and "b".
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Without its trailing "/", but "/" for the root.
std::string Bare(const std::string& dir) {
  return dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
}

}  // namespace

DirListBox::DirListBox(const Rect& bounds, ScrollBar* scroll_bar)
    : ListViewer(bounds, 1, nullptr, scroll_bar) {}

std::string DirListBox::GetText(int item, int max_chars) {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  std::string text = entries_[static_cast<std::size_t>(item)].text;
  if (text.size() > static_cast<std::size_t>(max_chars))
    text.resize(static_cast<std::size_t>(max_chars));
  return text;
}

void DirListBox::NewDirectory(const std::string& dir) {
  directory_ = WithSlash(dir);
  entries_.clear();
  entries_.push_back({"/", "/"});
  const std::vector<std::string> parts = PathParts(directory_);
  std::string path = "/";
  for (std::size_t depth = 0; depth < parts.size(); ++depth) {
    // The path grows with each level, so an ancestor's row holds its own full path: for "/a/b/"
    // the rows after the root hold "/a/" and "/a/b/", indented by 0 and 2 columns.
    path += parts[depth] + "/";
    entries_.push_back(
        {std::string(depth * kIndent, ' ') + std::string(kDown) + parts[depth], path});
  }
  // Taken before the subdirectories are added, so it is the row of the directory itself, or 0 for
  // the root.
  const int current = static_cast<int>(entries_.size()) - 1;
  std::vector<std::string> children;
  dos::SearchRec rec;
  if (dos::FindFirst(directory_ + "*", dos::kDirectory, rec) == 0) {
    do {
      if (rec.directory) children.push_back(rec.name);
    } while (dos::FindNext(rec) == 0);
  }
  // Sorted by the upper-case form, so that names differing in case stand together; the last one
  // after sorting gets the closing branch.
  std::sort(children.begin(), children.end(), [](const std::string& a, const std::string& b) {
    return dos::UpperCase(a) < dos::UpperCase(b);
  });
  const std::string indent(parts.size() * kIndent, ' ');
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::string_view branch = i + 1 == children.size() ? kLast : kBranch;
    entries_.push_back(
        {indent + std::string(branch) + children[i], directory_ + children[i] + "/"});
  }
  // The range must cover the new rows before one of them is focused.
  SetRange(static_cast<int>(entries_.size()));
  FocusItem(current);
}

std::string DirListBox::FocusedPath() const {
  if (focused() < 0 || focused() >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<std::size_t>(focused())].path;
}

void DirListBox::FocusItem(int item) {
  ListViewer::FocusItem(item);
  if (owner() != nullptr) Message(owner(), evBroadcast, cmDirFocused, this);
}

// Selecting a row sends the same command as the Chdir button, so the dialog handles both in one
// place.
void DirListBox::SelectItem(int) {
  PutEvent(Event::CommandEvent(cmChangeDirSelect, this));
}

ChangeDirDialog::ChangeDirDialog(std::uint16_t, HistoryId history_id)
    : Dialog(Rect(16, 2, 64, 20), "Change Directory") {
  options |= ofCentered;
  event_mask |= evBroadcast;
  dir_input_ = Insert(std::make_unique<InputLine>(Rect(3, 3, 30, 4), kPathLength));
  Insert(std::make_unique<Label>(Rect(2, 2, 17, 3), "Directory ~n~ame", dir_input_));
  Insert(std::make_unique<History>(Rect(30, 3, 33, 4), dir_input_, history_id));
  auto* bar = Insert(std::make_unique<ScrollBar>(Rect(32, 6, 33, 16)));
  dir_list_ = Insert(std::make_unique<DirListBox>(Rect(3, 6, 32, 16), bar));
  Insert(std::make_unique<Label>(Rect(2, 5, 17, 6), "Directory ~t~ree", dir_list_));
  Insert(std::make_unique<Button>(Rect(35, 6, 45, 8), "O~K~", cmOK, bfDefault));
  Insert(std::make_unique<Button>(Rect(35, 9, 45, 11), "~C~hdir", cmChangeDirSelect, bfNormal));
  Insert(std::make_unique<Button>(Rect(35, 12, 45, 14), "~R~evert", cmRevertDir, bfNormal));
  FocusNext();
  // Kept for Revert, which returns to this directory however far the tree has moved since.
  start_dir_ = GetCurDir();
  ShowTree(start_dir_);
}

void ChangeDirDialog::ShowTree(const std::string& dir) {
  dir_list_->NewDirectory(dir);
  // Sets the line directly, because the broadcast sent while the tree is rebuilt is ignored when
  // the line is selected.
  dir_input_->SetText(Bare(dir_list_->directory()));
}

void ChangeDirDialog::HandleEvent(Event& event) {
  Dialog::HandleEvent(event);
  if (event.what == evCommand) {
    if (event.message.command == cmRevertDir) {
      ShowTree(start_dir_);
      ClearEvent(event);
    } else if (event.message.command == cmChangeDirSelect) {
      // The directory shown in the tree is the base for the typed name, not the process's current
      // directory, which Chdir leaves unchanged.
      const std::string path = ExpandPath(dir_input_->data, dir_list_->directory());
      if (IsDirectory(path)) {
        ShowTree(path);
      } else {
        MessageBox(kInvalidDirectory, mfError | mfOKButton);
      }
      ClearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmDirFocused &&
             event.message.source == dir_list_ && !dir_input_->GetState(sfSelected)) {
    // Reached only while the line is not selected, so a focus move in the tree does not overwrite
    // a name being typed.
    dir_input_->data = Bare(dir_list_->FocusedPath());
    dir_input_->SelectAll(false);
  }
}

bool ChangeDirDialog::Valid(Command command) {
  if (command != cmOK) return Dialog::Valid(command);
  const std::string path = ExpandPath(dir_input_->data, dir_list_->directory());
  // chdir is both the last test and the change itself: it also fails for a directory that exists
  // but cannot be entered. On refusal the line is selected again for correction.
  if (!IsDirectory(path) || chdir(path.c_str()) != 0) {
    MessageBox(kInvalidDirectory, mfError | mfOKButton);
    dir_input_->Select();
    return false;
  }
  return Dialog::Valid(command);
}

}  // namespace orvex::tv
