/*
 * Defines the settings globals; resetting assigns to the same objects, so references to them stay
 * valid.
 */
#include "settings/settings_state.h"

namespace orvex {

SettingsRecord TheSettings = DefaultSettings();
ReceiverParams TheReceiverParams;
std::string ProgramDir;

void ResetSettingsState() {
  TheSettings = DefaultSettings();
  TheReceiverParams = ReceiverParams{};
  ProgramDir.clear();
}

}  // namespace orvex
