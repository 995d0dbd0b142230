/*
 * Builds the hardware dialog and runs it over its slice of the settings record. Data passes
 * between slice and controls in the order of insertion, so the port group, the printer group and
 * the clock line must keep the order of the slice's fields.
 */
#include "app/dialogs/hardware_dialog.h"

#include "app/dialogs/clock_frequency_line.h"
#include "app/dialogs/settings_dialog_parts.h"
#include "app/dialogs/settings_slices.h"
#include "platform/tv/label.h"

namespace orvex {
namespace {

// Help contexts: the first item of each group, the others follow on.
constexpr tv::HelpCtx hcSerialPort = 1060;
// Each radio item takes a number of its own: the two ports use 1060 and 1061, so the printer
// starts at 1062 and the clock at 1064.
constexpr tv::HelpCtx hcPrinter = 1062;
constexpr tv::HelpCtx hcInternalClock = 1064;

}  // namespace

std::unique_ptr<tv::Dialog> MakeHardwareDialog() {
  auto dialog = std::make_unique<tv::Dialog>(tv::Rect(15, 2, 65, 16), "Set hardware");
  InsertRadioGroup(*dialog, {.bounds = tv::Rect(3, 3, 47, 4),
                             .items = {"COM1", "COM2"},
                             .help_ctx = hcSerialPort,
                             .label_bounds = tv::Rect(2, 2, 19, 3),
                             .label = "~S~erial Port"});
  InsertRadioGroup(*dialog, {.bounds = tv::Rect(3, 6, 47, 7),
                             .items = {"EPSON 9", "EPSON 24"},
                             .help_ctx = hcPrinter,
                             .label_bounds = tv::Rect(2, 5, 19, 6),
                             .label = "~P~rinter"});
  auto* clock = dialog->Insert(std::make_unique<ClockFrequencyLine>(tv::Rect(3, 9, 47, 10)));
  clock->help_ctx = hcInternalClock;
  // The label is given the line it belongs to, so the line has to be inserted first.
  dialog->Insert(std::make_unique<tv::Label>(tv::Rect(2, 8, 19, 9), "Internal ~C~lock", clock));
  InsertOkCancelButtons(*dialog,
                        {.ok = tv::Rect(13, 11, 21, 13), .cancel = tv::Rect(23, 11, 35, 13)});
  // One step lands on the first control inserted, just as the receiver dialog's ten steps land on
  // its tenth.
  dialog->FocusNext();
  return dialog;
}

tv::Command ExecuteHardwareDialog(tv::Program& app, SettingsRecord& settings) {
  return app.ExecuteDialog(MakeHardwareDialog(), SliceOf(settings, kHardwareSlice));
}

}  // namespace orvex
