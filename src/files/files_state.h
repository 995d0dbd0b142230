// The image-file subsystem's globals: the name of the most recently saved
// picture file, offered by the open command as the last received image (it
// lives for the whole run; start-up empties it), and the load or save under
// way.
#pragma once

#include <cstddef>
#include <string>

#include "files/file_driver.h"

namespace orvex {

inline constexpr std::size_t kMaxImageNameLength = 79;

extern std::string LastImageName;  // at most 79 characters
extern LineTransfer TheLineTransfer;

// Puts both back as they are when the program starts.
void ResetFilesState();

}  // namespace orvex
