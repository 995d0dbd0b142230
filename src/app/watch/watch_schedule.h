// The unattended station's schedule file: plain text, one transmission a
// line, '#' to the end of a line a comment:
//   HH:MM [LABEL] [option=value ...]              every day (UTC)
//   YYYY-MM-DD HH:MM [LABEL] [option=value ...]   once
// The options are the receiver's (lpm=60, preset=fax120, phasing=black, ...)
// and ioc=288|576 (the width of the full-resolution picture and the
// record's IOC, where no start tone says it). A line that cannot be read is
// named by its number and left out; the others stand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/utc_time.h"
#include "decode/receiver_options.h"

namespace orvex::watch {

struct ScheduleEntry {
  int line = 0;                              // in the file, from 1
  std::optional<std::chrono::sys_days> day;  // once on this day; every day when empty
  int minute_of_day = 0;                     // HH * 60 + MM, UTC
  std::string label;
  OptionList options;  // the receiver's, as the command line gives them
  int ioc = 0;         // 0: as the start tone says
};

struct Schedule {
  std::vector<ScheduleEntry> entries;
  std::vector<std::string> problems;  // "line 4: '25:00' is no time of day (HH:MM)"
};

Schedule ParseSchedule(const std::string& text);

// One transmission of the schedule: listened for from a minute before its
// time until it has ended, or until `kLongestWait` after its time when none
// began.
struct ScheduledTransmission {
  const ScheduleEntry* entry = nullptr;
  archive::UtcSeconds at{};
  archive::UtcSeconds Listen() const;  // a minute before
  archive::UtcSeconds GiveUp() const;  // kLongestWait after
};
inline constexpr std::chrono::seconds kListenBefore{60};
inline constexpr std::chrono::seconds kLongestWait{600};

// The next transmission whose listening has not ended at `now` (the one
// under way, if any) and that is due after `after` (the last one listened
// for, which is not listened for twice); empty when the schedule holds
// none (only days gone).
std::optional<ScheduledTransmission> NextTransmission(const Schedule& schedule,
                                                      archive::UtcSeconds now,
                                                      archive::UtcSeconds after = {});

// The schedule file as it stands on the disk, read again when it changes
// (its modification time, size or inode).
class ScheduleFile {
 public:
  explicit ScheduleFile(std::string path) : path_(std::move(path)) {}
  // Reads the file when it changed since the last look; true when it did
  // (`error` set and the schedule left as it was when it cannot be read).
  bool Refresh(std::string& error);
  const Schedule& schedule() const { return schedule_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Schedule schedule_;
  struct Stamp {
    long long seconds = -1, nanos = -1, size = -1, inode = -1;
    bool operator==(const Stamp&) const = default;
  } stamp_;
};

}  // namespace orvex::watch
