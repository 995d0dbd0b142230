/*
 * Asks for a picture file and shows it; a dialog that is not valid or is cancelled ends the
 * command with the screen untouched.
 */
#include "app/shell/show_image_menu_command.h"

#include <memory>
#include <string>

#include "app/dialogs/image_open_dialog.h"
#include "app/shell/fax_application.h"
#include "app/shell/picture_command_runner.h"
#include "capture/receiver_commands.h"
#include "files/files_state.h"
#include "platform/tv/desktop.h"

namespace orvex {
namespace {

constexpr tv::HistoryId kImageHistory = 100;

}  // namespace

void ShowImageCommand(FaxApplication& app) {
  auto dialog = app.ValidView(
      std::make_unique<ImageOpenDialog>(LastImageName, "Show a image", "~N~ame", kImageHistory));
  if (!dialog) return;
  if (app.desktop->ExecView(dialog) == tv::cmCancel) return;
  const std::string name = dialog->GetFileName();
  // The name is passed twice, to the viewer and to the result's report. The returned code can be
  // dropped, as the runner has already dealt with it.
  RunGraphicsCommand(
      app, ResultTable::kShowImage, [&] { return ShowImageFile(name); }, name);
}

}  // namespace orvex
