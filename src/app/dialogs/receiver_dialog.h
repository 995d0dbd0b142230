// The receiver dialog ("Set receiver", Options > Receiver): the nine
// receiver choices on the settings record's bytes 8 to 25, and five preset
// buttons that set all nine at once for a common kind of transmission (the
// presets of receiver_presets.h, which decode's --preset uses too). A preset
// changes only the controls; the record changes when the dialog is accepted.
//
// A sixth button, "A~u~to", sets the receiver to settle itself from each
// transmission's start tone and phasing (live_auto.h); the nine choices are
// then where it starts from and what it settled last. A line beside the
// OK button says whether auto is on; any other preset turns it off. The
// choice is not part of the record: the station keeps it beside
// (auto_memory.h).
#pragma once

#include <array>
#include <memory>

#include "decode/receiver_presets.h"
#include "platform/tv/button.h"
#include "platform/tv/dialog.h"
#include "platform/tv/program.h"
#include "platform/tv/static_text.h"
#include "settings/settings_record.h"

namespace orvex {

class ReceiverDialog : public tv::Dialog {
 public:
  // Built with the focus on the first preset button, "FAX ~1~20", and auto
  // on or off; `chosen`, when given, follows the choice.
  explicit ReceiverDialog(bool receiver_auto = false, bool* chosen = nullptr);

  // The dialog's handling first; then a preset command sets the nine groups
  // from its row of the table and moves the focus to its button.
  void HandleEvent(tv::Event& event) override;

  bool receiver_auto() const { return receiver_auto_; }

 private:
  void ShowAuto();

  // FAX 120, FAX 240, CHART, MeteoSat, Polar: the table's order.
  std::array<tv::Button*, kReceiverPresets.size()> preset_buttons_{};
  tv::Button* auto_button_ = nullptr;
  tv::StaticText* auto_line_ = nullptr;
  bool receiver_auto_ = false;
  bool* chosen_ = nullptr;
};

// Runs the dialog on the desktop over `settings`' slice: anything but cancel
// copies the controls back, cancel leaves the record as it was. Returns how
// the dialog ended.
tv::Command ExecuteReceiverDialog(tv::Program& app, SettingsRecord& settings);
// The same with the station's auto choice, which an accepted dialog sets.
tv::Command ExecuteReceiverSettings(tv::Program& app, SettingsRecord& settings,
                                    bool& receiver_auto);

}  // namespace orvex
