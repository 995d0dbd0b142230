// A frame written to a PNG file (8-bit RGB), how tests and people look at a
// screen.
#pragma once

#include <string>

#include "platform/display/frame.h"

namespace orvex::display {

struct SnapshotResult {
  bool ok = false;
  std::string message;  // why it failed; empty on success
};

SnapshotResult WritePngSnapshot(const Frame& frame, const std::string& path);

}  // namespace orvex::display
