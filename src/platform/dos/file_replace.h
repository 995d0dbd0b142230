// Replacing a file's whole content so that it is never seen half written:
// the new bytes go into a temporary file beside it, are flushed to the disk,
// and the temporary file is renamed over the old one. Until the rename the
// old file stays as it was; a failure (a full disk, no access) removes the
// temporary file and leaves the old one untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace orvex::dos {

// Returns the run time's I/O code: 0, or that of the first step that failed
// (101 for a write that fell short).
std::uint16_t ReplaceFile(const std::string& path, std::span<const std::byte> bytes);

}  // namespace orvex::dos
