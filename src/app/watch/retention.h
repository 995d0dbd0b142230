// Keeping the archive within bounds: pictures older than a number of days,
// and the oldest pictures while the archive holds more than a number of
// megabytes, are removed with their records and full pictures. The newest
// picture always stays (a bound too small for one picture removes the
// others, not it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/utc_time.h"

namespace orvex::watch {

struct Retention {
  int days = 0;                 // 0: no bound
  std::uint64_t megabytes = 0;  // 0: no bound
  bool any() const { return days > 0 || megabytes > 0; }
};

struct RetentionResult {
  std::vector<std::string> removed;  // "DAY/PICTURE"
  std::vector<std::string> errors;
};

RetentionResult ApplyRetention(const std::string& dir, const Retention& retention,
                               archive::UtcSeconds now);

}  // namespace orvex::watch
