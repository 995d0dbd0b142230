// Receiver settings on the command line, named after the receiver dialog:
// --preset, --lpm, --compression, --duty, --x, --y, --start-tone,
// --stop-tone, --phasing, --black, --white, --clock. They change a settings
// record in memory; a preset is applied first, the single choices after it,
// whatever their order on the line.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status/status.h"
#include "settings/settings_record.h"

namespace orvex {

using OptionList = std::vector<std::pair<std::string, std::string>>;  // name without "--", value

bool IsReceiverOption(std::string_view name);
// Applies the options to `settings`; a failure names the option
// when a value is not one of its choices.
Status ApplyReceiverOptions(const OptionList& options, SettingsRecord& settings);

// The receiver fields of the settings record that the options can set.
enum class ReceiverField {
  kLinesPerMinute,
  kCompression,
  kDutyCycle,
  kXAxes,
  kYAxes,
  kPalette,
  kStartTone,
  kStopTone,
  kPhasing,
  kBlack,
  kWhite,
  kClock,
  kCount
};
using ReceiverFields = std::bitset<static_cast<std::size_t>(ReceiverField::kCount)>;
inline std::size_t Bit(ReceiverField field) {
  return static_cast<std::size_t>(field);
}
// The fields that `options` set: a preset sets the nine choices of the
// receiver dialog, each single option its own field.
ReceiverFields GivenReceiverFields(const OptionList& options);

// The help text lines for these options.
extern const char* const kReceiverOptionsHelp;

}  // namespace orvex
