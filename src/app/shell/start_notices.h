// What the operator is told when the station starts, before the first key:
// a settings file that was refused, a buffer path that was refused, another
// station on the same station directory. One warning box holds them all,
// as wide and tall as they need within the screen; OK (or Esc) goes on.
#pragma once

#include <string>
#include <vector>

namespace orvex {

// The notices of the start-up as it went (empty when all is well); the
// settings must have been loaded. `lock_holder` is who else runs a station
// on the station directory, or empty.
std::vector<std::string> StartNotices(const std::string& lock_holder);

// Shows the notices, if any, in one warning box on the desktop.
void ShowStartNotices(const std::vector<std::string>& notices);

}  // namespace orvex
