// The preferences dialog ("Preferences", Options > Preferences): the buffer
// directory of the viewer's scratch file, the saving format and the printer
// format, on the settings record's bytes 26 to 109.
#pragma once

#include <memory>

#include "platform/tv/dialog.h"
#include "platform/tv/program.h"
#include "settings/settings_record.h"

namespace orvex {

// Built with the focus on the buffer-path line.
std::unique_ptr<tv::Dialog> MakePreferencesDialog();

// Runs the dialog on the desktop over `settings`' slice: anything but cancel
// copies the controls back and gives an accepted path that does not end in
// "/" its "/" (NormaliseBufferPath; a path of full length stays as it is);
// cancel leaves the record as it was. Returns how the dialog ended.
tv::Command ExecutePreferencesDialog(tv::Program& app, SettingsRecord& settings);

}  // namespace orvex
