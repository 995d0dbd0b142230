// Names of picture files: at most 79 characters, case kept, POSIX paths. A
// save without a name is named after the DOS date and time.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// Day of month, month, hour and minute, two digits each: 21121405 for a save
// on 21 December at 14:05.
std::string MakeDefaultImageName();
// A name as the file driver takes it: cut to 79 characters.
std::string TakeImageName(std::string_view name);
// The full name of a file the driver saves (from "/"), or the name as it
// is when its full form is longer than a name may be.
std::string FullImageName(std::string_view name);

}  // namespace orvex
