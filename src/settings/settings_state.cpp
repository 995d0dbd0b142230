#include "settings/settings_state.h"

namespace orvex {

SettingsRecord TheSettings = DefaultSettings();
ReceiverParams TheReceiverParams;
std::string ProgramDir;

}  // namespace orvex
