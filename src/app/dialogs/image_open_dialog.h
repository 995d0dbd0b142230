// The picture-open dialog of Show image: the framework's file dialog laid
// out anew with a format choice (format_buttons.h) and, once a picture has
// been saved in this run, a "~L~ast" button that brings the saved file's
// full name back into the name line. Open is accepted only for a name that
// finds a file.
//
//   auto d = std::make_unique<ImageOpenDialog>(LastImageName, "Show a image", "~N~ame", 100);
//   if (desktop->ExecView(d) != tv::cmCancel) ShowImageFile(d->GetFileName());
#pragma once

#include <string>
#include <string_view>

#include "app/dialogs/format_buttons.h"
#include "app/shell/command_numbers.h"
#include "platform/tv/file_dialog.h"

namespace orvex {

// The longest last name the dialog keeps.
inline constexpr std::size_t kLastNameLength = 79;

class ImageOpenDialog : public tv::FileDialog {
 public:
  ImageOpenDialog(std::string_view initial_name, std::string_view title,
                  std::string_view input_name, tv::HistoryId history_id);

  // The plain dialog's handling (not the file dialog's); then Open ends the
  // dialog and Last puts the last name into the line with the FIG list.
  void HandleEvent(tv::Event& event) override;
  // The file dialog's own check; for Open, also that the name is a file.
  bool Valid(tv::Command command) override;

  FormatButtons* format_buttons = nullptr;
  std::string last_name;
};

}  // namespace orvex
