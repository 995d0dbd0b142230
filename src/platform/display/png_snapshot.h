// A frame written to a PNG file (8-bit RGB), how tests and people look at a
// screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/frame.h"

namespace orvex::display {

struct SnapshotResult {
  bool ok = false;
  std::string message;      // why it failed; empty on success
  std::uint16_t io_code{};  // the run time's I/O code when the file failed
};

// The file is written by the station's rule for writers
// (platform/dos/file_replace.h).
SnapshotResult WritePngSnapshot(const Frame& frame, const std::string& path);

}  // namespace orvex::display
