// ShowImageFile: the picture file chosen by the open dialog, shown in the
// viewer.
#include <optional>
#include <string>

#include "capture/receiver_commands.h"
#include "capture/text_interface.h"
#include "files/image_name.h"
#include "platform/dos/dos_path.h"
#include "platform/graph/graph.h"
#include "screen/display_driver.h"
#include "screen/image_viewer.h"
#include "screen/screen_state.h"
#include "settings/receiver_params.h"

namespace orvex {
namespace {

// The format code of an extension, compared in upper case (".gif" is a GIF
// file); nothing for any other.
std::optional<std::uint8_t> FormatOfName(const std::string& name) {
  const std::string ext = dos::FSplit(dos::UpperCase(name)).ext;
  if (ext == ".FIG") return kFormatFig;
  if (ext == ".GIF") return kFormatGif;
  if (ext == ".TIF") return kFormatTif;
  return std::nullopt;
}

}  // namespace

std::uint16_t ShowImageFile(std::string_view name) {
  // The name is opened as it is spelled; only its extension is compared in
  // upper case.
  const std::string taken = TakeImageName(name);
  const std::optional<std::uint8_t> format = FormatOfName(taken);
  if (!format) return kStatusUnknownExtension;

  ViewerLoadResult = 0;
  SuspendTextInterface();
  DeriveReceiverParams();
  std::uint16_t status = kStatusDone;
  if (const std::int16_t opened = OpenScreenImage(); opened != graph::grOk) {
    status = static_cast<std::uint16_t>(opened);  // reported as an internal error
  } else {
    status = ImageViewer(taken, *format);
    CloseScreenImage();
  }
  ResumeTextInterface();
  return status;
}

}  // namespace orvex
