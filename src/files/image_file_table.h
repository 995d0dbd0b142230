// The six entry points as the table the viewer is given at start-up, in the
// order of the format codes (0 GIF, 1 FIG, 2 TIF).
#pragma once

#include "screen/image_file_hooks.h"

namespace orvex {

ImageFileProcs ImageFileTable();

}  // namespace orvex
