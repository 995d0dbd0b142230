// The image-file subsystem's global: the name of the most recently saved
// picture file, offered by the open command as the last received image. It
// lives for the whole run; start-up empties it.
#pragma once

#include <cstddef>
#include <string>

namespace orvex {

inline constexpr std::size_t kMaxImageNameLength = 79;

extern std::string LastImageName;  // at most 79 characters

}  // namespace orvex
