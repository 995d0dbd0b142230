// The hardware dialog ("Set hardware", Options > Hardware): the port of the
// receiver interface, the printer and the interval timer's input clock, on
// the settings record's bytes 0 to 7.
#pragma once

#include <memory>

#include "platform/tv/dialog.h"
#include "platform/tv/program.h"
#include "settings/settings_record.h"

namespace orvex {

// Built with the focus on the serial-port group.
std::unique_ptr<tv::Dialog> MakeHardwareDialog();

// Runs the dialog on the desktop over `settings`' slice: anything but cancel
// copies the controls back, cancel leaves the record as it was. Returns how
// the dialog ended.
tv::Command ExecuteHardwareDialog(tv::Program& app, SettingsRecord& settings);

}  // namespace orvex
