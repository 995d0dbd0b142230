// The settings' globals, all in one place: the settings record, the derived
// receiver parameters and the program's directory. They live for the whole
// run of the program.
#pragma once

#include <string>

#include "settings/receiver_params.h"
#include "settings/settings_file.h"
#include "settings/settings_record.h"

namespace orvex {

extern SettingsRecord TheSettings;         // starts as DefaultSettings()
extern ReceiverParams TheReceiverParams;   // rebuilt by DeriveReceiverParams
extern std::string ProgramDir;             // the station directory, with its trailing "/"
extern SettingsFileState TheSettingsFile;  // what the last load of ORVEX.CNF found

// Puts them all back as they are when the program starts: the built-in
// defaults, nothing derived, no directory, no file loaded.
void ResetSettingsState();

}  // namespace orvex
