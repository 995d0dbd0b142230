// The copy of the whole page in a scratch file: 32 bands of 25 rows, each a
// graphics-kernel image block.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/own_file.h"

namespace orvex {

// Both return the first non-zero I/O result, 0 on success.
std::uint16_t SaveScreenImage(std::string_view file_name);
std::uint16_t RestoreScreenImage(std::string_view file_name);

// The same into and out of a scratch file the station holds open
// (own_file.h), from its start.
std::uint16_t SaveScreenImage(const dos::OwnFile& file);
std::uint16_t RestoreScreenImage(const dos::OwnFile& file);

}  // namespace orvex
