// The settings file "ORVEX.CNF" in the program's directory: the settings
// record alone, 164 bytes, no header. Read once at start-up, written once at
// exit; a missing file only means the settings in memory stay as they are.
//
// A file that stands under the name but is no settings record (one that may
// not be read, one of another size, a FIFO or a device) is not read without
// end, nor silently replaced: the load refuses it and says why, and the
// save at exit leaves it alone unless the settings were changed, and then
// keeps it as "ORVEX.CNF.bak" beside the new one.
#pragma once

#include <cstdint>
#include <string>

#include "settings/settings_record.h"

namespace orvex {

inline constexpr const char* kSettingsFileName = "ORVEX.CNF";
inline constexpr const char* kSettingsBackupSuffix = ".bak";

// What the last load found, for the start-up report and the save at exit.
struct SettingsFileState {
  bool refused = false;  // a file stood under the name, and its record was not taken
  std::string problem;   // why, in words, for the operator; empty when nothing was refused
  SettingsRecord at_load = DefaultSettings();  // the record in force after the load
  std::string kept_aside;  // the name the last save kept a refused file under; empty for none
  bool operator==(const SettingsFileState&) const = default;
};

// Reads ProgramDir + "ORVEX.CNF" over TheSettings. Only a regular file of
// exactly one record is taken, read without waiting: a missing, unreadable,
// short or long file, a FIFO or a device leaves TheSettings wholly as it
// was. Returns the run-time I/O code of the first step that failed (2 or 3
// missing, 5 refused, 100 short), else 0; TheSettingsFile says why.
std::uint16_t LoadSettings();

// Writes TheSettings as ProgramDir + "ORVEX.CNF", creating the directory when
// it is missing, by the station's rule for writers (a whole new record
// replaces the old only once it is on the disk; a link is followed). After
// a refused load, nothing is written unless TheSettings changed since, and
// then the refused file is kept aside first. Returns the run-time I/O
// code, 0 on success (and when nothing needed writing).
std::uint16_t SaveSettings();

// Whether TheSettings differ from the record in force after the last load.
bool SettingsChangedSinceLoad();

}  // namespace orvex
