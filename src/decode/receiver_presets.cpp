/*
 * Looks presets up by name and copies their nine item indexes into a settings record. The
 * interface kind is not part of a preset, so it is chosen from the name separately.
 */
#include "decode/receiver_presets.h"

namespace orvex {

// The name must match exactly, case included.
std::optional<ReceiverPreset> FindReceiverPreset(std::string_view name) {
  for (const ReceiverPreset& preset : kReceiverPresets)
    if (preset.name == name) return preset;
  return std::nullopt;
}

std::string PresetNames() {
  std::string names;
  for (const ReceiverPreset& preset : kReceiverPresets)
    names += (names.empty() ? "" : "|") + std::string(preset.name);
  return names;
}

// Frequencies and clock keep the values the record already had, so a preset can be laid over a
// station's own settings.
void ApplyReceiverPreset(const ReceiverPreset& preset, SettingsRecord& settings) {
  settings.LinesPerMinuteIndex = preset.LinesPerMinuteIndex;
  settings.CompressionIndex = preset.CompressionIndex;
  settings.DutyCycleIndex = preset.DutyCycleIndex;
  settings.XAxesIndex = preset.XAxesIndex;
  settings.YAxesIndex = preset.YAxesIndex;
  settings.PaletteIndex = preset.PaletteIndex;
  settings.StartToneIndex = preset.StartToneIndex;
  settings.StopToneIndex = preset.StopToneIndex;
  settings.PhasingIndex = preset.PhasingIndex;
}

receiver::InterfaceKind PresetInterface(std::string_view name) {
  return name == "meteosat" || name == "polar" ? receiver::InterfaceKind::kAm
                                               : receiver::kHfFaxInterface;
}

}  // namespace orvex
