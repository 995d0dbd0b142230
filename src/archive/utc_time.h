// Times in the archive: whole seconds of UTC. The records write them in
// ISO 8601 ("2025-10-25T07:48:04Z"); the day folders and the picture names
// take their date ("2025-10-25") and time of day ("074804Z").
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::archive {

using UtcSeconds = std::chrono::sys_seconds;

std::string IsoUtc(UtcSeconds time);
// "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+00:00", with an optional
// fraction of a second (dropped); empty for anything else.
std::optional<UtcSeconds> ParseIsoUtc(std::string_view text);

std::string DayName(UtcSeconds time);        // "2025-10-25"
std::string TimeOfDayName(UtcSeconds time);  // "074804Z"

}  // namespace orvex::archive
