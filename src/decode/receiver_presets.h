// The receiver dialog's presets: the nine receiver choices for a common kind
// of transmission, as item indexes of the settings record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/receiver/dsp/receiver_interface.h"
#include "settings/settings_record.h"

namespace orvex {

struct ReceiverPreset {
  std::string_view name;  // as the command line spells it
  std::uint16_t LinesPerMinuteIndex;
  std::uint16_t CompressionIndex;
  std::uint16_t DutyCycleIndex;
  std::uint16_t XAxesIndex;
  std::uint16_t YAxesIndex;
  std::uint16_t PaletteIndex;
  std::uint16_t StartToneIndex;
  std::uint16_t StopToneIndex;
  std::uint16_t PhasingIndex;
};

// In the order of the dialog's buttons: FAX 120, FAX 240, CHART, MeteoSat, Polar.
inline constexpr std::array<ReceiverPreset, 5> kReceiverPresets{{
    {"fax120", 1, 1, 0, 0, 0, 0, 1, 2, 2},
    {"fax240", 2, 1, 0, 0, 0, 0, 1, 2, 2},
    {"chart", 1, 2, 0, 0, 0, 1, 1, 1, 2},
    {"meteosat", 2, 0, 0, 1, 1, 0, 1, 1, 1},
    {"polar", 1, 2, 0, 0, 0, 0, 0, 0, 0},
}};

// Two more words that `orvex decode --preset` takes: "auto" (its default:
// every choice not given is settled from the signal) and "station" (the
// station's settings as they are).
inline constexpr std::string_view kAutoPreset = "auto";
inline constexpr std::string_view kStationPreset = "station";

std::optional<ReceiverPreset> FindReceiverPreset(std::string_view name);
// "fax120|fax240|chart|meteosat|polar"
std::string PresetNames();
void ApplyReceiverPreset(const ReceiverPreset& preset, SettingsRecord& settings);

// The receiver interface a preset's kind of transmission needs: the
// satellites' AM subcarrier for "meteosat" and "polar", HF fax for the rest
// (and for a name that is no preset).
receiver::InterfaceKind PresetInterface(std::string_view name);

}  // namespace orvex
