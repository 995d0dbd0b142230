#include "app/dialogs/format_buttons.h"

#include <array>
#include <string>

#include "platform/tv/file_dialog.h"
#include "platform/tv/file_input_line.h"
#include "platform/tv/file_list.h"

namespace orvex {
namespace {

constexpr std::array<std::string_view, 3> kMasks = {"*.FIG", "*.GIF", "*.TIF"};

}  // namespace

std::string_view FormatMask(std::uint16_t value) {
  return value < kMasks.size() ? kMasks[value] : kMasks[kFormatButtonsFig];
}

FormatButtons::FormatButtons(const tv::Rect& bounds)
    : RadioButtons(bounds, {"F~i~g", "~G~IF", "~T~IF"}) {}

void FormatButtons::HandleEvent(tv::Event& event) {
  RadioButtons::HandleEvent(event);
  if (event.what != tv::evNothing) return;
  auto* dialog = dynamic_cast<tv::FileDialog*>(owner());
  if (dialog == nullptr || dialog->file_list == nullptr) return;
  dialog->wild_card = std::string(FormatMask(value()));
  // The list tells the name line about the entry it moves to; the line keeps
  // what the operator typed instead.
  std::string typed;
  if (dialog->file_name != nullptr) typed = dialog->file_name->data;
  dialog->file_list->ReadDirectory(dialog->directory + dialog->wild_card);
  if (dialog->file_name != nullptr) {
    dialog->file_name->data = typed;
    dialog->file_name->SelectAll(false);
  }
}

}  // namespace orvex
