/*
 * Runs two modal dialogs on the desktop, one to delete a chosen file and one to change directory.
 * Each dialog goes through ValidView first, and the command ends quietly if none comes back.
 */
#include "app/dialogs/file_commands.h"

#include <memory>

#include "platform/dos/dos_file.h"
#include "platform/tv/change_dir_dialog.h"
#include "platform/tv/desktop.h"
#include "platform/tv/file_dialog.h"
#include "platform/tv/message_box.h"

namespace orvex {
namespace {

// Input lines with the same history id share one list of past entries, so file names and
// directories get different numbers.
constexpr tv::HistoryId kFileHistory = 100;
constexpr tv::HistoryId kDirectoryHistory = 102;

constexpr std::string_view kNotDeleted =
    "\x03"
    "The file could not be deleted.";

}  // namespace

void DeleteFileCommand(tv::Program& app) {
  auto dialog = app.ValidView(std::make_unique<tv::FileDialog>("*.*", "Delete file", "~N~ame",
                                                               tv::fdOKButton, kFileHistory));
  if (!dialog) return;
  if (app.desktop->ExecView(dialog) == tv::cmCancel) return;
  dos::DosFile file(dialog->GetFileName());
  // Reset serves only to test that the name opens; nothing is read, and the file is closed again
  // before Erase.
  if (file.Reset() != dos::kIoOk) return;
  file.Close();
  // The shell of old said nothing when the deletion itself was refused; the
  // operator would take the file for gone.
  if (file.Erase() != dos::kIoOk) tv::MessageBox(kNotDeleted, tv::mfError | tv::mfOKButton);
}

void ChangeDirCommand(tv::Program& app) {
  auto dialog =
      app.ValidView(std::make_unique<tv::ChangeDirDialog>(tv::cdNormal, kDirectoryHistory));
  if (!dialog) return;
  app.desktop->ExecView(dialog);
}

}  // namespace orvex
