/*
 * Lays out a file dialog for pictures and decides which commands may end it. The constructor
 * creates the name line, the list and the format buttons, which the event handler later works on,
 * and reads the directory through the FIG mask. Open asks to end the dialog and must then pass
 * Valid; Last only fills in the saved name, so the operator still has to choose Open.
 */
#include "app/dialogs/image_open_dialog.h"

#include <memory>

#include "platform/dos/dos_find.h"
#include "platform/text/tilde_text.h"
#include "platform/tv/button.h"
#include "platform/tv/file_info_pane.h"
#include "platform/tv/file_input_line.h"
#include "platform/tv/file_list.h"
#include "platform/tv/file_paths.h"
#include "platform/tv/label.h"
#include "platform/tv/message_box.h"
#include "platform/tv/scroll_bar.h"

namespace orvex {
namespace {

const tv::Rect kBounds(15, 1, 64, 21);
constexpr std::string_view kFirstMask = "*.FIG";

constexpr tv::HelpCtx hcImageName = 1250;
constexpr tv::HelpCtx hcImageFiles = 1251;
constexpr tv::HelpCtx hcImageOpen = 1252;
constexpr tv::HelpCtx hcImageCancel = 1253;
constexpr tv::HelpCtx hcImageLast = 1254;
// The buttons report 1255 + the item under the cursor: FIG, GIF, TIF.
constexpr tv::HelpCtx hcImageFormat = 1255;

// What find-first looks for: a plain file.
constexpr std::uint8_t kArchiveAttribute = dos::kArchive;

// The leading \x03 centres the text in the message box. It needs a literal of its own because the
// F of "File" is a hex digit and would be read as part of the escape.
constexpr std::string_view kFileNotFound =
    "\x03"
    "File not found.";

}  // namespace

ImageOpenDialog::ImageOpenDialog(std::string_view initial_name, std::string_view dialog_title,
                                 std::string_view input_name, tv::HistoryId history_id)
    : FileDialog(kBounds, dialog_title, kFirstMask),
      last_name(initial_name.substr(0, kLastNameLength)) {
  // The name line and the list are stored in the file dialog's own pointers, through which
  // FormatButtons reaches them from its owner.
  file_name =
      Insert(std::make_unique<tv::FileInputLine>(tv::Rect(3, 3, 31, 4), tv::kFileNameLength));
  file_name->data = wild_card;
  file_name->help_ctx = hcImageName;
  // CStrLen leaves out the tildes: "~N~ame" counts 4, so the label runs from column 2 to 7, one
  // column wider than its text.
  Insert(std::make_unique<tv::Label>(tv::Rect(2, 2, tv::CStrLen(input_name) + 3, 3), input_name,
                                     file_name));
  Insert(std::make_unique<tv::History>(tv::Rect(31, 3, 34, 4), file_name, history_id));
  auto* bar = Insert(std::make_unique<tv::ScrollBar>(tv::Rect(3, 15, 34, 16)));
  file_list = Insert(std::make_unique<tv::FileList>(tv::Rect(3, 6, 34, 15), bar));
  file_list->help_ctx = hcImageFiles;
  Insert(std::make_unique<tv::Label>(tv::Rect(2, 5, 8, 6), "~F~iles", file_list));

  auto* open = Insert(std::make_unique<tv::Button>(tv::Rect(35, 3, 46, 5), "~O~pen", tv::cmFileOpen,
                                                   tv::bfDefault));
  open->help_ctx = hcImageOpen;
  auto* cancel = Insert(
      std::make_unique<tv::Button>(tv::Rect(35, 6, 46, 8), "Cancel", tv::cmCancel, tv::bfNormal));
  cancel->help_ctx = hcImageCancel;
  if (!last_name.empty()) {
    auto* last = Insert(
        std::make_unique<tv::Button>(tv::Rect(35, 9, 46, 11), "~L~ast", cmLastImage, tv::bfNormal));
    last->help_ctx = hcImageLast;
  }
  format_buttons = Insert(std::make_unique<FormatButtons>(tv::Rect(36, 13, 46, 16)));
  format_buttons->help_ctx = hcImageFormat;
  Insert(std::make_unique<tv::Label>(tv::Rect(35, 12, 46, 13), "F~o~rmat", format_buttons));
  Insert(std::make_unique<tv::FileInfoPane>(tv::Rect(1, 17, 48, 19)));

  FocusNext();
  file_list->ReadDirectory(directory, wild_card);
}

void ImageOpenDialog::HandleEvent(tv::Event& event) {
  Dialog::HandleEvent(event);
  if (event.what != tv::evCommand) return;
  switch (event.message.command) {
    case tv::cmFileOpen:
      EndModal(tv::cmFileOpen);
      ClearEvent(event);
      break;
    case cmLastImage:
      wild_card = std::string(kFirstMask);
      // The list is read before the name is set, because moving to an entry makes the list tell
      // the name line, which would replace the restored name.
      file_list->ReadDirectory(directory + wild_card);
      // The list was reset here without the format buttons, so their mark has to be moved to FIG
      // to agree with the mask.
      format_buttons->SetValue(kFormatButtonsFig);
      // The saves keep the name as they were given it; a name relative to
      // the current directory is shown whole.
      file_name->SetText(tv::ExpandPath(last_name, tv::GetCurDir()));
      ClearEvent(event);
      break;
    default:
      break;
  }
}

bool ImageOpenDialog::Valid(tv::Command command) {
  // Cancel and the cmValid check after construction need no existing file, so the base check alone
  // decides them.
  if (command == tv::cmCancel || command == tv::cmValid) return FileDialog::Valid(command);
  // The base check goes first, so the message box appears only for a name it has accepted.
  if (!FileDialog::Valid(command)) return false;
  dos::SearchRec found;
  if (dos::FindFirst(GetFileName(), kArchiveAttribute, found) == 0) return true;
  tv::MessageBox(kFileNotFound, tv::mfError | tv::mfOKButton);
  return false;
}

}  // namespace orvex
