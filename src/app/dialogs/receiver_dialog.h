// The receiver dialog ("Set receiver", Options > Receiver): the nine
// receiver choices on the settings record's bytes 8 to 25, and five preset
// buttons that set all nine at once for a common kind of transmission (the
// presets of receiver_presets.h, which decode's --preset uses too). A preset
// changes only the controls; the record changes when the dialog is accepted.
#pragma once

#include <array>
#include <memory>

#include "decode/receiver_presets.h"
#include "platform/tv/button.h"
#include "platform/tv/dialog.h"
#include "platform/tv/program.h"
#include "settings/settings_record.h"

namespace orvex {

class ReceiverDialog : public tv::Dialog {
 public:
  // Built with the focus on the first preset button, "FAX ~1~20".
  ReceiverDialog();

  // The dialog's handling first; then a preset command sets the nine groups
  // from its row of the table and moves the focus to its button.
  void HandleEvent(tv::Event& event) override;

 private:
  // FAX 120, FAX 240, CHART, MeteoSat, Polar: the table's order.
  std::array<tv::Button*, kReceiverPresets.size()> preset_buttons_{};
};

// Runs the dialog on the desktop over `settings`' slice: anything but cancel
// copies the controls back, cancel leaves the record as it was. Returns how
// the dialog ended.
tv::Command ExecuteReceiverDialog(tv::Program& app, SettingsRecord& settings);

}  // namespace orvex
