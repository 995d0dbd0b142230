#include "app/dialogs/receiver_dialog.h"

#include <string_view>

#include "app/dialogs/settings_dialog_parts.h"
#include "app/dialogs/settings_slices.h"
#include "app/shell/command_numbers.h"

namespace orvex {
namespace {

// The preset buttons' commands run from FAX 120 to Polar, in the table's order.
static_assert(cmPresetPolar - cmPresetFax120 + 1 == kReceiverPresets.size());

// Help contexts: the first item of each group, the others follow on.
constexpr tv::HelpCtx hcLinesPerMinute = 1070;
constexpr tv::HelpCtx hcCompression = 1073;
constexpr tv::HelpCtx hcDutyCycle = 1076;
constexpr tv::HelpCtx hcXAxes = 1078;
constexpr tv::HelpCtx hcYAxes = 1080;
constexpr tv::HelpCtx hcPalette = 1082;
constexpr tv::HelpCtx hcStartTone = 1084;
constexpr tv::HelpCtx hcStopTone = 1086;
constexpr tv::HelpCtx hcPhasing = 1089;
// The preset buttons', one each, in the table's order.
constexpr tv::HelpCtx hcPresetFax120 = 1092;

// The preset buttons' texts, in the table's order, one below the other.
constexpr std::string_view kPresetTitles[] = {"FAX ~1~20", "FAX ~2~40", "CHAR~T~", "~M~eteoSat",
                                              "~P~olar"};
static_assert(std::size(kPresetTitles) == kReceiverPresets.size());
constexpr int kPresetLeft = 56;
constexpr int kPresetRight = 68;
constexpr int kFirstPresetTop = 2;
constexpr int kPresetPitch = 3;  // rows from one button's top to the next's
constexpr int kPresetHeight = 2;
// The Auto button below the presets, and the line beside OK that says
// whether auto is on.
const tv::Rect kAutoButton(56, 16, 68, 18);
constexpr tv::HelpCtx hcPresetAuto = 1097;
const tv::Rect kAutoLine(3, 16, 19, 18);
constexpr char kAutoOn[] = "Auto: settles from the signal";
constexpr char kAutoOff[] = "";

// The nine groups and the first preset button.
constexpr int kFocusSteps = 10;

}  // namespace

ReceiverDialog::ReceiverDialog(bool receiver_auto, bool* chosen)
    : Dialog(tv::Rect(4, 2, 74, 21), "Set receiver"),
      receiver_auto_(receiver_auto),
      chosen_(chosen) {
  // The nine groups in the order of their fields.
  const RadioGroupLayout groups[] = {
      {{3, 3, 19, 6}, {"60", "120", "240"}, hcLinesPerMinute, {2, 2, 19, 3}, "~L~ine per Minute"},
      {{21, 3, 37, 6}, {"1:1", "3:4", "5:12"}, hcCompression, {20, 2, 36, 3}, "~C~ompression"},
      {{39, 3, 55, 6}, {"unknown", "50%"}, hcDutyCycle, {38, 2, 54, 3}, "~D~uty cycle"},
      {{3, 8, 19, 10}, {"Left-right", "Right-left"}, hcXAxes, {2, 7, 19, 8}, "~X~ axes"},
      {{21, 8, 37, 10}, {"Up-down", "Down-up"}, hcYAxes, {20, 7, 36, 8}, "~Y~ axes"},
      {{39, 8, 55, 10}, {"Color", "b/w"}, hcPalette, {38, 7, 54, 8}, "P~a~lette"},
      {{3, 12, 19, 15}, {"Disabled", "300 Hz"}, hcStartTone, {2, 11, 19, 12}, "~S~tart tone"},
      {{21, 12, 37, 15},
       {"Disabled", "450 Hz", "200 Hz"},
       hcStopTone,
       {20, 11, 36, 12},
       "St~o~p tone"},
      {{39, 12, 55, 15}, {"None", "Black", "White"}, hcPhasing, {38, 11, 54, 12}, "P~h~asing"},
  };
  for (const RadioGroupLayout& group : groups)
    InsertRadioGroup(*this, group);
  for (std::size_t i = 0; i < kReceiverPresets.size(); ++i) {
    const int top = kFirstPresetTop + static_cast<int>(i) * kPresetPitch;
    preset_buttons_[i] = Insert(std::make_unique<tv::Button>(
        tv::Rect(kPresetLeft, top, kPresetRight, top + kPresetHeight), kPresetTitles[i],
        static_cast<tv::Command>(cmPresetFax120 + i), tv::bfNormal));
    preset_buttons_[i]->help_ctx = static_cast<tv::HelpCtx>(hcPresetFax120 + i);
  }
  InsertOkCancelButtons(*this,
                        {.ok = tv::Rect(20, 16, 32, 18), .cancel = tv::Rect(40, 16, 52, 18)});
  // After the dialog's own controls, so that the focus order of the nine
  // groups, the presets and OK and Cancel stays as it was.
  auto_button_ =
      Insert(std::make_unique<tv::Button>(kAutoButton, "A~u~to", cmPresetAuto, tv::bfNormal));
  auto_button_->help_ctx = hcPresetAuto;
  auto_line_ = Insert(std::make_unique<tv::StaticText>(kAutoLine, kAutoOff));
  ShowAuto();
  for (int step = 0; step < kFocusSteps; ++step)
    FocusNext();
}

void ReceiverDialog::ShowAuto() {
  auto_line_->SetText(receiver_auto_ ? kAutoOn : kAutoOff);
  if (chosen_ != nullptr) *chosen_ = receiver_auto_;
}

void ReceiverDialog::HandleEvent(tv::Event& event) {
  Dialog::HandleEvent(event);
  if (event.what != tv::evCommand) return;
  const tv::Command command = event.message.command;
  if (command == cmPresetAuto) {
    receiver_auto_ = true;
    ShowAuto();
    auto_button_->Select();
    ClearEvent(event);
    return;
  }
  if (command < cmPresetFax120 || command > cmPresetPolar) return;
  receiver_auto_ = false;
  ShowAuto();
  const auto preset = static_cast<std::size_t>(command - cmPresetFax120);
  SettingsRecord choices = DefaultSettings();
  ApplyReceiverPreset(kReceiverPresets[preset], choices);
  SetData(SliceOf(choices, kReceiverSlice));
  preset_buttons_[preset]->Select();
  ClearEvent(event);
}

tv::Command ExecuteReceiverDialog(tv::Program& app, SettingsRecord& settings) {
  bool receiver_auto = false;
  return ExecuteReceiverSettings(app, settings, receiver_auto);
}

tv::Command ExecuteReceiverSettings(tv::Program& app, SettingsRecord& settings,
                                    bool& receiver_auto) {
  bool chosen = receiver_auto;
  const tv::Command result = app.ExecuteDialog(
      std::make_unique<ReceiverDialog>(receiver_auto, &chosen), SliceOf(settings, kReceiverSlice));
  if (result != tv::cmCancel) receiver_auto = chosen;
  return result;
}

}  // namespace orvex
