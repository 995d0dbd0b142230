// The settings' shared values, in one struct with one instance: the settings
// record, the derived receiver parameters, the program's directory and what
// the last load of the settings file found. They live for the whole run of
// the program; `TheSettingsState = {}` puts them back as they are when the
// program starts (the built-in defaults, nothing derived, no directory, no
// file loaded). The rest of the program reads them under their own names,
// references to the members.
#pragma once

#include <string>

#include "settings/receiver_params.h"
#include "settings/settings_file.h"
#include "settings/settings_record.h"

namespace orvex {

struct SettingsState {
  // Declared, so that a fresh state is value-initialised (zeroed, then given
  // its initialisers): GCC otherwise takes parts of `TheSettingsState = {}`
  // for uninitialised.
  SettingsState() = default;

  SettingsRecord settings = DefaultSettings();
  ReceiverParams receiver_params;   // rebuilt by DeriveReceiverParams
  std::string ProgramDir;           // the station directory, with its trailing "/"
  SettingsFileState settings_file;  // what the last load of ORVEX.CNF found

  bool operator==(const SettingsState&) const = default;
};

extern SettingsState TheSettingsState;

inline constexpr SettingsRecord& TheSettings = TheSettingsState.settings;
inline constexpr ReceiverParams& TheReceiverParams = TheSettingsState.receiver_params;
inline constexpr std::string& ProgramDir = TheSettingsState.ProgramDir;
inline constexpr SettingsFileState& TheSettingsFile = TheSettingsState.settings_file;

}  // namespace orvex
