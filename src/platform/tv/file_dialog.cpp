/*
 * Lays out the file dialog and decides whether the typed name may close it. The name line, list
 * and pane are linked by the list's cmFileFocused broadcast, while directory and wild_card hold
 * what is listed. A button's command ends the modal run through HandleEvent, subject to Valid,
 * which resolves the line with GetFileName and either accepts it, lists another directory or shows
 * an error.
 */
#include "platform/tv/file_dialog.h"

#include <unistd.h>

#include <memory>

#include "platform/dos/dos_path.h"
#include "platform/tv/button.h"
#include "platform/tv/file_info_pane.h"
#include "platform/tv/file_input_line.h"
#include "platform/tv/file_list.h"
#include "platform/tv/file_paths.h"
#include "platform/tv/label.h"
#include "platform/tv/message_box.h"
#include "platform/tv/scroll_bar.h"

namespace orvex::tv {
namespace {

// A hex escape takes in every hex digit that follows, so this one ends only because "I" is not a
// digit; a text starting with A to F would need the literal split.
constexpr std::string_view kInvalidFile = "\x03Invalid file name.";
constexpr std::string_view kInvalidDirectory = "\x03Invalid drive or directory.";

struct ButtonOption {
  std::uint16_t flag;
  std::string_view title;
  Command command;
};
constexpr ButtonOption kButtons[] = {
    {fdOpenButton, "~O~pen", cmFileOpen},
    {fdOKButton, "O~K~", cmFileOpen},
    {fdReplaceButton, "~R~eplace", cmFileReplace},
    {fdClearButton, "~C~lear", cmFileClear},
};

// The standard layout.
const Rect kBounds(15, 1, 64, 20);
constexpr int kButtonLeft = 35;
constexpr int kButtonRight = 46;
constexpr int kButtonTop = 3;
constexpr int kButtonPitch = 3;

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

FileDialog::FileDialog(const Rect& bounds, std::string_view dialog_title, std::string_view wild)
    : Dialog(bounds, dialog_title), wild_card(wild) {
  options |= ofCentered;
  directory = GetCurDir();
}

FileDialog::FileDialog(std::string_view wild, std::string_view dialog_title,
                       std::string_view input_name, std::uint16_t dialog_options,
                       HistoryId history_id)
    : FileDialog(kBounds, dialog_title, wild) {
  file_name = Insert(std::make_unique<FileInputLine>(Rect(3, 3, 31, 4), kFileNameLength));
  file_name->data = wild_card;
  // The label and the history take the name line's pointer, so the line has to be inserted first.
  Insert(std::make_unique<Label>(Rect(2, 2, 3 + CStrLen(input_name), 3), input_name, file_name));
  Insert(std::make_unique<History>(Rect(31, 3, 34, 4), file_name, history_id));
  auto* bar = Insert(std::make_unique<ScrollBar>(Rect(3, 14, 34, 15)));
  file_list = Insert(std::make_unique<FileList>(Rect(3, 6, 34, 14), bar));
  Insert(std::make_unique<Label>(Rect(2, 5, 8, 6), "~F~iles", file_list));

  int y = kButtonTop;
  bool first = true;
  // Buttons stack in table order without gaps for absent ones: with Open and Clear they start at
  // rows 3 and 6, and Cancel at 9. Only the first becomes the default.
  for (const ButtonOption& b : kButtons) {
    if ((dialog_options & b.flag) == 0) continue;
    Insert(std::make_unique<Button>(Rect(kButtonLeft, y, kButtonRight, y + 2), b.title, b.command,
                                    first ? bfDefault : bfNormal));
    first = false;
    y += kButtonPitch;
  }
  Insert(std::make_unique<Button>(Rect(kButtonLeft, y, kButtonRight, y + 2), "Cancel", cmCancel,
                                  bfNormal));
  Insert(std::make_unique<FileInfoPane>(Rect(1, 16, 48, 18)));
  FocusNext();
  // Last, because reading broadcasts the first entry and the pane must be there to hear it. The
  // name line has the focus by now, so it ignores the broadcast and keeps the wildcard.
  if ((dialog_options & fdNoLoadDir) == 0) file_list->ReadDirectory(directory, wild_card);
}

void FileDialog::HandleEvent(Event& event) {
  Dialog::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmFileOpen:
    case cmFileReplace:
    case cmFileClear:
      EndModal(event.message.command);
      ClearEvent(event);
      break;
    default:
      break;
  }
}

std::string FileDialog::GetFileName() const {
  const std::string typed = file_name != nullptr ? Trim(file_name->data) : std::string();
  std::string full = ExpandPath(typed, directory);
  // These already name something definite, so no extension is added; an existing file "notes"
  // stays "notes" even under "*.txt".
  if (IsWild(full) || full.back() == '/' || IsDirectory(full) || access(full.c_str(), F_OK) == 0)
    return full;
  const dos::PathParts parts = dos::FSplit(full);
  const dos::PathParts wild = dos::FSplit(wild_card);
  // With "*.txt" a new "notes" becomes "notes.txt". A lone "." or a wild extension such as ".*"
  // adds nothing.
  if (parts.ext.empty() && wild.ext.size() > 1 && !IsWild(wild.ext)) full += wild.ext;
  return full;
}

bool FileDialog::CheckDirectory(const std::string& dir) {
  if (IsDirectory(dir)) return true;
  MessageBox(kInvalidDirectory, mfError | mfOKButton);
  if (file_name != nullptr) file_name->Select();
  return false;
}

bool FileDialog::Valid(Command command) {
  if (!Dialog::Valid(command)) return false;
  // These commands don't use the typed name, so it isn't examined.
  if (command == cmValid || command == cmCancel || command == cmFileClear) return true;
  const std::string name = GetFileName();
  if (IsWild(name)) {
    const dos::PathParts parts = dos::FSplit(name);
    if (CheckDirectory(parts.dir)) {
      directory = parts.dir;
      wild_card = parts.name + parts.ext;
      if (file_list != nullptr) {
        file_list->Select();
        file_list->ReadDirectory(directory, wild_card);
      }
    }
    return false;
  }
  // Only the directory changes here; the current wildcard stays in force.
  if (IsDirectory(name)) {
    if (CheckDirectory(name)) {
      directory = WithSlash(name);
      if (file_list != nullptr) {
        file_list->Select();
        file_list->ReadDirectory(directory, wild_card);
      }
    }
    return false;
  }
  if (ValidFileName(name)) return true;
  MessageBox(kInvalidFile, mfError | mfOKButton);
  return false;
}

}  // namespace orvex::tv
