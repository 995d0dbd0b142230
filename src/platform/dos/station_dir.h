// The station directory: where the station keeps its settings and wiring,
// standing in for the DOS program's own directory (which on Linux is usually
// not writable). $ORVEX_HOME when set, else $XDG_CONFIG_HOME/orvex, else
// ~/.config/orvex. Empty variables count as unset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::dos {

// The station directory with a trailing "/". Empty (the current directory)
// only when not even a home directory can be found.
std::string StationDir();

// Creates a directory and every missing directory above it (mkdir -p), new
// ones readable by the user only. Returns a run-time I/O code: 0 when the
// directory exists afterwards, 3 when a part of the path is a file, 5 when a
// directory may not be created there.
std::uint16_t MakeDirectoryPath(std::string_view path);

// Creates the station directory when it is missing.
std::uint16_t EnsureStationDir();

}  // namespace orvex::dos
