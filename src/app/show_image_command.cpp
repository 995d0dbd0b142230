/*
 * Runs the open dialog, then hands RunGraphicsCommand a callback that shows the chosen file and
 * returns the status to be reported.
 */
#include "app/show_image_command.h"

#include <memory>
#include <string>

#include "app/fax_application.h"
#include "app/graphics_command.h"
#include "app/image_open_dialog.h"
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
  // Without a dialog, or after Cancel below, the command returns before any graphics start.
  if (!dialog) return;
  if (app.desktop->ExecView(dialog) == tv::cmCancel) return;
  const std::string name = dialog->GetFileName();
  RunGraphicsCommand(app, ResultTable::kShowImage, [&] { return ShowImageFile(name); });
}

}  // namespace orvex
