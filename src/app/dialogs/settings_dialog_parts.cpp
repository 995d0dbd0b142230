/*
 * Builds the controls the settings dialogs share and hands each to the dialog given, which owns it
 * from then on; the pointers Insert returns serve to set the help contexts and link the label.
 */
#include "app/dialogs/settings_dialog_parts.h"

#include <memory>

#include "app/shell/command_numbers.h"
#include "platform/tv/button.h"
#include "platform/tv/label.h"

namespace orvex {

tv::RadioButtons* InsertRadioGroup(tv::Dialog& dialog, const RadioGroupLayout& layout) {
  auto* group = dialog.Insert(std::make_unique<tv::RadioButtons>(layout.bounds, layout.items));
  // With a base of 1000 the third item reports 1002.
  group->help_ctx = layout.help_ctx;
  dialog.Insert(std::make_unique<tv::Label>(layout.label_bounds, layout.label, group));
  return group;
}

void InsertOkCancelButtons(tv::Dialog& dialog, const OkCancelBounds& bounds) {
  auto* ok =
      dialog.Insert(std::make_unique<tv::Button>(bounds.ok, " O~k~", tv::cmOK, tv::bfNormal));
  ok->help_ctx = hcOkButton;
  auto* cancel = dialog.Insert(
      std::make_unique<tv::Button>(bounds.cancel, " Cancel", tv::cmCancel, tv::bfNormal));
  cancel->help_ctx = hcCancelButton;
}

}  // namespace orvex
