// The file dialog: a name line (with its history), the file list of the
// dialog's directory through its wildcard, the information pane, and the
// buttons the options ask for besides Cancel. GetFileName gives the full
// name the line stands for. Its validity check works the line out: a
// wildcard or a directory typed there changes the listing (and is refused
// as a choice), a name that cannot be a file is refused with a message.
//
//   auto d = std::make_unique<tv::FileDialog>("*.*", "Delete file", "~N~ame", tv::fdOKButton, 100);
//   if (app.ExecuteDialog(...) != tv::cmCancel) ... d->GetFileName() ...
//
// A derived dialog with its own layout uses the protected constructor and
// inserts file_name, file_list and the rest itself, then calls FocusNext()
// and reads the directory (file_list->ReadDirectory(directory, wild_card)).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tv/dialog.h"
#include "platform/tv/history.h"

namespace orvex::tv {

class FileInputLine;
class FileList;

inline constexpr std::uint16_t fdOKButton = 0x0001;       // "O~K~", cmFileOpen
inline constexpr std::uint16_t fdOpenButton = 0x0002;     // "~O~pen", cmFileOpen
inline constexpr std::uint16_t fdReplaceButton = 0x0004;  // "~R~eplace", cmFileReplace
inline constexpr std::uint16_t fdClearButton = 0x0008;    // "~C~lear", cmFileClear
inline constexpr std::uint16_t fdNoLoadDir = 0x0100;      // the list is read later

// The longest name the name line takes.
inline constexpr int kFileNameLength = 79;

class FileDialog : public Dialog {
 public:
  FileDialog(std::string_view wild_card, std::string_view title, std::string_view input_name,
             std::uint16_t options, HistoryId history_id);

  void HandleEvent(Event& event) override;
  bool Valid(Command command) override;
  // The name line made a full name: relative to the dialog's directory,
  // "." and ".." worked out; a name without an extension that is not an
  // existing file gets the wildcard's, when that is a plain one.
  std::string GetFileName() const;

  FileInputLine* file_name = nullptr;
  FileList* file_list = nullptr;
  std::string wild_card;
  std::string directory;  // ends in "/"

 protected:
  // The frame only: the derived dialog lays out its own controls.
  FileDialog(const Rect& bounds, std::string_view title, std::string_view wild_card);

 private:
  bool CheckDirectory(const std::string& dir);
};

}  // namespace orvex::tv
