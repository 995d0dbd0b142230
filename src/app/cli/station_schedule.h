// The station's own schedule at its start: the transmissions of a schedule
// file (the unattended station's, watch_schedule.h) for today and tomorrow,
// from --schedule FILE or orvex.ini's
//   [schedule]
//   file = PATH      (relative to the station directory)
// put into Set schedule, so that Wait images works through them. The file's
// times are UTC; the schedule's are the DOS clock's, which runs at the
// host's local time plus the station's offset, so each time is moved by
// what the DOS clock is ahead of UTC now.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/shell/date_arithmetic.h"
#include "app/watch/watch_schedule.h"
#include "archive/utc_time.h"

namespace orvex {

// The DOS clock's times of the schedule's transmissions on the UTC days of
// `utc_now` and the day after, in time order, `dos_now` being the DOS
// clock's reading at `utc_now`.
std::vector<DateTime> StationScheduleTimes(const watch::Schedule& schedule,
                                           archive::UtcSeconds utc_now, const DateTime& dos_now);

// The schedule file named by `option` (--schedule), else by orvex.ini's
// [schedule] file; empty for none. A line on standard error for an ini
// file that cannot be read.
std::string StationScheduleFile(const std::optional<std::string>& option);

// Reads `path` and returns its times for the station (StationScheduleTimes
// at the present moment); its bad lines, or why it cannot be read, each in
// one line into `problems`.
std::vector<DateTime> ReadStationSchedule(const std::string& path,
                                          std::vector<std::string>& problems);

}  // namespace orvex
