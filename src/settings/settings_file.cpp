#include "settings/settings_file.h"

#include <span>

#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"
#include "platform/dos/station_dir.h"
#include "settings/settings_state.h"

namespace orvex {

std::uint16_t LoadSettings() {
  dos::DosFile file(ProgramDir + kSettingsFileName);
  std::uint16_t result = file.Reset(kSettingsRecordSize);
  if (result != dos::kIoOk) return result;
  // Read into a temporary: a read that ends part-way must not leave half a
  // record of file bytes over the settings in force.
  SettingsRecord loaded{};
  result = file.BlockRead(&loaded, 1);
  if (result == dos::kIoOk) TheSettings = loaded;
  const std::uint16_t closed = file.Close();
  return result != dos::kIoOk ? result : closed;
}

std::uint16_t SaveSettings() {
  if (!ProgramDir.empty()) {
    const std::uint16_t made = dos::MakeDirectoryPath(ProgramDir);
    if (made != dos::kIoOk) return made;
  }
  // Through a temporary file renamed over the old one: a crash or a full
  // disk part-way leaves the last whole record, never a truncated one.
  return dos::ReplaceFile(ProgramDir + kSettingsFileName,
                          std::as_bytes(std::span(&TheSettings, 1)));
}

}  // namespace orvex
