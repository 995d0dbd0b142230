// What the three settings dialogs have in common: radio-button groups with
// their labels one row above, linked so that the label's hot key moves the
// focus there, and the " O~k~" and " Cancel" buttons at the bottom. Neither
// button is the default one, so Enter on a radio-button group accepts
// nothing; the status line offers Enter on OK (hcOkButton) and Esc on Cancel
// (hcCancelButton).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/tv/dialog.h"
#include "platform/tv/radio_buttons.h"

namespace orvex {

struct RadioGroupLayout {
  tv::Rect bounds;
  std::vector<std::string> items;
  // The first item's; the group reports it plus the index under the cursor.
  tv::HelpCtx help_ctx = tv::hcNoContext;
  tv::Rect label_bounds;
  std::string_view label;
};

// The group, then its label.
tv::RadioButtons* InsertRadioGroup(tv::Dialog& dialog, const RadioGroupLayout& layout);

struct OkCancelBounds {
  tv::Rect ok;
  tv::Rect cancel;
};

void InsertOkCancelButtons(tv::Dialog& dialog, const OkCancelBounds& bounds);

}  // namespace orvex
