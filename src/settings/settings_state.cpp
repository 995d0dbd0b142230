#include "settings/settings_state.h"

namespace orvex {

SettingsState TheSettingsState;

}  // namespace orvex
