#include "app/cli/preset_words.h"

#include "decode/receiver_presets.h"

namespace orvex {

// The preset that wins when several are given.
const std::string* LastPreset(const OptionList& options) {
  const std::string* preset = nullptr;
  for (const auto& [name, value] : options)
    if (name == "preset") preset = &value;
  return preset;
}

// The presets that are not the receiver dialog's: "auto", the default, and
// "station", the station's settings as they are. Taken out of `options`.
Status TakePresetWords(OptionList& options, ReceiverFields& given) {
  bool station = false;
  std::erase_if(options, [&](const auto& option) {
    if (option.first != "preset") return false;
    if (option.second == kAutoPreset) return true;
    if (option.second == kStationPreset) return station = true;
    return false;
  });
  for (const auto& [name, value] : options) {
    if (name == "preset" && !FindReceiverPreset(value)) {
      return Status::Failed("--preset: '" + value + "' is not one of auto|station|" +
                            PresetNames());
    }
  }
  given = GivenReceiverFields(options);
  if (station) given.set();
  return {};
}

}  // namespace orvex
