/*
 * Answers from fixed values, the station directory and the process environment.
 */
#include "platform/dos/dos_system.h"

#include <cstdlib>

#include "platform/dos/station_dir.h"

namespace orvex::dos {
namespace {

constexpr DosVersionInfo kReportedVersion{5, 0};
constexpr const char* kProgramName = "orvex";

}  // namespace

DosVersionInfo DosVersion() {
  return kReportedVersion;
}

std::string ProgramPath() {
  // No slash is added between the two, so StationDir() has to end in one.
  return StationDir() + kProgramName;
}

std::string GetEnv(std::string_view name) {
  // The view may lack a terminating null, so it is copied first.
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace orvex::dos
