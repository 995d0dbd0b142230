// What DOS tells a program about itself and its surroundings: the DOS
// version, the program's own path (argument zero) and the environment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::dos {

struct DosVersionInfo {
  std::uint8_t major = 0;
  std::uint8_t minor = 0;
};

// The version this platform reports: 5.0, a DOS that gives every program its
// own path.
DosVersionInfo DosVersion();

// The program's own path. The station keeps its files beside the program, and
// on Linux the place for them is the station directory, so the program is
// reported as living there: <station directory>/orvex.
std::string ProgramPath();

// The value of an environment variable; empty when it is not set.
std::string GetEnv(std::string_view name);

}  // namespace orvex::dos
