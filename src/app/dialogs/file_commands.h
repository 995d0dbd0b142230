// The File menu's housekeeping on the framework's own dialogs: deleting a
// file (no confirmation, nothing said on success) and changing the
// process's current directory.
#pragma once

#include "platform/tv/program.h"

namespace orvex {

// "Delete file": the file dialog over "*.*". A name that cannot be opened
// for reading (missing, no access, a directory) is passed over silently; a
// deletion the system refuses is said in an error box.
void DeleteFileCommand(tv::Program& app);
// "Change dir": the framework's directory dialog, which changes the current
// directory itself when accepted.
void ChangeDirCommand(tv::Program& app);

}  // namespace orvex
