#include "settings/settings_file.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"
#include "platform/dos/small_file.h"
#include "platform/dos/station_dir.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

std::string SettingsPath() {
  return ProgramDir + kSettingsFileName;
}

std::string Refusal(const std::string& path, const std::string& why) {
  return "the settings file \"" + path + "\" " + why +
         "; the built-in settings are in force, and the file is left as it is unless the "
         "settings are changed (it is then kept as " +
         kSettingsFileName + kSettingsBackupSuffix + ")";
}

// A refused file is moved aside before a new record takes its name (the
// file a link leads to, as the writer replaces that one).
std::uint16_t KeepAside(const std::string& path, std::string& kept_as) {
  dos::OutputTarget target;
  if (const std::uint16_t code = dos::FindOutputTarget(path, target); code != dos::kIoOk)
    return code;
  if (!target.exists) return dos::kIoOk;
  const std::string backup = target.path + kSettingsBackupSuffix;
  if (std::rename(target.path.c_str(), backup.c_str()) != 0) return dos::IoCodeFromErrno(errno);
  kept_as = backup;
  return dos::kIoOk;
}

}  // namespace

std::uint16_t LoadSettings() {
  const std::string path = SettingsPath();
  TheSettingsFile.refused = false;
  TheSettingsFile.problem.clear();
  const dos::SmallFile file = dos::ReadSmallFile(path, kSettingsRecordSize);
  std::uint16_t result = file.code;
  switch (file.refusal) {
    case dos::SmallFileRefusal::kNone:
      if (file.bytes.size() == kSettingsRecordSize) {
        std::memcpy(&TheSettings, file.bytes.data(), kSettingsRecordSize);
        break;
      }
      // A read that ends part-way must not leave half a record of file
      // bytes over the settings in force.
      result = dos::kIoReadPastEnd;
      TheSettingsFile.refused = true;
      TheSettingsFile.problem =
          Refusal(path, "is " + std::to_string(file.bytes.size()) + " bytes, not the " +
                            std::to_string(kSettingsRecordSize) + " of a settings record");
      break;
    case dos::SmallFileRefusal::kMissing:
      break;
    case dos::SmallFileRefusal::kTooLarge:
      TheSettingsFile.refused = true;
      TheSettingsFile.problem = Refusal(
          path, file.size > 0 ? "is " + std::to_string(file.size) + " bytes, not the " +
                                    std::to_string(kSettingsRecordSize) + " of a settings record"
                              : file.why);
      break;
    case dos::SmallFileRefusal::kUnreadable:
      TheSettingsFile.refused = true;
      TheSettingsFile.problem = Refusal(path, "cannot be read (" + file.why + ")");
      break;
    case dos::SmallFileRefusal::kNotRegular:
      TheSettingsFile.refused = true;
      TheSettingsFile.problem = Refusal(path, file.why);
      break;
  }
  TheSettingsFile.at_load = TheSettings;
  return result;
}

bool SettingsChangedSinceLoad() {
  return std::memcmp(&TheSettings, &TheSettingsFile.at_load, sizeof(SettingsRecord)) != 0;
}

std::uint16_t SaveSettings() {
  TheSettingsFile.kept_aside.clear();
  if (TheSettingsFile.refused && !SettingsChangedSinceLoad()) return dos::kIoOk;
  if (!ProgramDir.empty()) {
    const std::uint16_t made = dos::MakeDirectoryPath(ProgramDir);
    if (made != dos::kIoOk) return made;
  }
  if (TheSettingsFile.refused) {
    if (const std::uint16_t code = KeepAside(SettingsPath(), TheSettingsFile.kept_aside);
        code != dos::kIoOk)
      return code;
  }
  // Through a new file renamed over the old one: a crash or a full disk
  // part-way leaves the last whole record, never a truncated one.
  const std::uint16_t result =
      dos::ReplaceFile(SettingsPath(), std::as_bytes(std::span(&TheSettings, 1)));
  if (result == dos::kIoOk) {
    TheSettingsFile.refused = false;
    TheSettingsFile.problem.clear();
    TheSettingsFile.at_load = TheSettings;
  }
  return result;
}

}  // namespace orvex
