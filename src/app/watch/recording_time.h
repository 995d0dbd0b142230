// When a recording began, in UTC: the pictures of a recording are named by
// the time their transmission started, which is the recording's start plus
// where in it the transmission lies. The start is taken from --start when
// given; else from the recording's name in the shapes the common SDR
// programs write (taken as UTC):
//   audio_<Hz>Hz_HH-MM-SS_DD-MM-YYYY.wav     (SDR++)
//   gqrx_YYYYMMDD_HHMMSS_<Hz>.wav             (gqrx)
//   ..._2025-10-25T07_48_04Z_...              (an ISO stamp; ':', '_' or '-'
//                                              between the fields, or none)
// else the file's modification time less its length (a recorder writes the
// file until it stops). `time_from` of the record says which.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "archive/utc_time.h"

namespace orvex::watch {

// The values of the record's `time_from`.
namespace time_from {
inline constexpr std::string_view kOption = "option";
inline constexpr std::string_view kFileName = "file name";
inline constexpr std::string_view kFileTime = "file time";
inline constexpr std::string_view kClock = "clock";  // a live input: the host's clock
}  // namespace time_from

struct RecordingStart {
  archive::UtcSeconds start{};
  std::string_view from = time_from::kClock;
};

// The time a recording's name carries (its last path component is looked
// at); empty when it has none of the shapes above, or an impossible date.
std::optional<archive::UtcSeconds> TimeInRecordingName(std::string_view path);

// The start of the recording `path`, `length_s` long: `given` (from
// --start), else its name, else its modification time less its length,
// else (standard input, a pipe) `now`.
RecordingStart StartOfRecording(const std::string& path, double length_s,
                                std::optional<archive::UtcSeconds> given, archive::UtcSeconds now);

}  // namespace orvex::watch
