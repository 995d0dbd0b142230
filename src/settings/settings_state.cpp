#include "settings/settings_state.h"

namespace orvex {

SettingsRecord TheSettings = DefaultSettings();
ReceiverParams TheReceiverParams;
std::string ProgramDir;
SettingsFileState TheSettingsFile;

void ResetSettingsState() {
  TheSettings = DefaultSettings();
  TheReceiverParams = ReceiverParams{};
  ProgramDir.clear();
  TheSettingsFile = SettingsFileState{};
}

}  // namespace orvex
