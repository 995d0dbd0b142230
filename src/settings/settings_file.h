// The settings file "ORVEX.CNF" in the program's directory: the settings
// record alone, 164 bytes, no header. Read once at start-up, written once at
// exit; the callers ignore the results, since a missing or unwritable file
// only means the settings in memory stay as they are.
#pragma once

#include <cstdint>

namespace orvex {

inline constexpr const char* kSettingsFileName = "ORVEX.CNF";

// Reads ProgramDir + "ORVEX.CNF" over TheSettings. Only a whole record is
// taken: a missing, unreadable or short file leaves TheSettings wholly as it
// was. Returns the run-time I/O code of the first step that failed, else 0.
std::uint16_t LoadSettings();

// Writes TheSettings as ProgramDir + "ORVEX.CNF", creating the directory when
// it is missing. The old file is replaced only by a whole new record (a
// temporary file beside it, renamed over it); after a failure it is as it
// was. Returns the run-time I/O code, 0 on success.
std::uint16_t SaveSettings();

}  // namespace orvex
