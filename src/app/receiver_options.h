// Receiver settings on the command line, named after the receiver dialog:
// --preset, --lpm, --compression, --duty, --x, --y, --start-tone,
// --stop-tone, --phasing, --black, --white, --clock. They change a settings
// record in memory; a preset is applied first, the single choices after it,
// whatever their order on the line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings_record.h"

namespace orvex {

using OptionList = std::vector<std::pair<std::string, std::string>>;  // name without "--", value

bool IsReceiverOption(std::string_view name);
// Applies the options to `settings`; false with a message naming the option
// when a value is not one of its choices.
bool ApplyReceiverOptions(const OptionList& options, SettingsRecord& settings, std::string& error);

// The help text lines for these options.
extern const char* const kReceiverOptionsHelp;

}  // namespace orvex
