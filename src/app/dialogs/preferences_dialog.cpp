/*
 * Builds the preferences dialog, runs it over its slice of the settings record and then tidies the
 * buffer path in the record itself. Data passes in the order of insertion, so the path line, the
 * saving format and the printer format must keep the order of the slice's fields.
 */
#include "app/dialogs/preferences_dialog.h"

#include "app/dialogs/settings_dialog_parts.h"
#include "app/dialogs/settings_slices.h"
#include "platform/tv/input_line.h"
#include "platform/tv/label.h"
#include "settings/buffer_path.h"

namespace orvex {
namespace {

// Help contexts: the first item of each group, the others follow on.
constexpr tv::HelpCtx hcBufferPath = 1100;
constexpr tv::HelpCtx hcSavingFormat = 1101;
// The path line takes 1100 and the three saving formats 1101 to 1103, which puts the printer group
// at 1104.
constexpr tv::HelpCtx hcPrinterFormat = 1104;

}  // namespace

std::unique_ptr<tv::Dialog> MakePreferencesDialog() {
  auto dialog = std::make_unique<tv::Dialog>(tv::Rect(15, 3, 65, 17), "Preferences");
  // An input line's data size follows its length limit, so a limit other than the record's would
  // shift the two groups after it.
  auto* path = dialog->Insert(std::make_unique<tv::InputLine>(
      tv::Rect(3, 3, 47, 4), static_cast<int>(kBufferPathMaxLength)));
  path->help_ctx = hcBufferPath;
  dialog->Insert(std::make_unique<tv::Label>(tv::Rect(2, 2, 19, 3), "~B~uffer Path", path));
  InsertRadioGroup(*dialog, {.bounds = tv::Rect(3, 6, 45, 7),
                             .items = {"Figure", ".GIF", ".TIF"},
                             .help_ctx = hcSavingFormat,
                             .label_bounds = tv::Rect(2, 5, 21, 6),
                             .label = "~S~aving format"});
  InsertRadioGroup(*dialog, {.bounds = tv::Rect(3, 9, 45, 10),
                             .items = {"Normal", "Inverted"},
                             .help_ctx = hcPrinterFormat,
                             .label_bounds = tv::Rect(2, 8, 21, 9),
                             .label = "~P~rinter format"});
  InsertOkCancelButtons(*dialog,
                        {.ok = tv::Rect(13, 11, 21, 13), .cancel = tv::Rect(23, 11, 35, 13)});
  dialog->FocusNext();
  return dialog;
}

tv::Command ExecutePreferencesDialog(tv::Program& app, SettingsRecord& settings) {
  const tv::Command result =
      app.ExecuteDialog(MakePreferencesDialog(), SliceOf(settings, kPreferencesSlice));
  // By now the accepted controls have been copied back, so the path read here is the one just
  // typed: "/tmp/fax" becomes "/tmp/fax/". After a cancel even a stored path without its slash is
  // left alone.
  if (result != tv::cmCancel)
    SetBufferPath(settings, NormaliseBufferPath(BufferPathText(settings)));
  return result;
}

}  // namespace orvex
