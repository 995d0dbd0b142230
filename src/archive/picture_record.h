// The record beside every picture of the archive: what was received, when,
// how the receiver settled it and how it ended. It is a JSON object with the
// fields below, written by the unattended station when it saves a picture
// and read by the web view; other tools (an index, a backup) read the same
// files. Unknown fields are ignored on reading, so a record may carry more.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "archive/utc_time.h"

namespace orvex::archive {

// The names of the record's fields, as they stand in the JSON object.
namespace field {
inline constexpr std::string_view kStart = "start";
inline constexpr std::string_view kEnd = "end";
inline constexpr std::string_view kLpm = "lpm";
inline constexpr std::string_view kIoc = "ioc";
inline constexpr std::string_view kBlackHz = "black_hz";
inline constexpr std::string_view kWhiteHz = "white_hz";
inline constexpr std::string_view kClockHz = "clock_hz";
inline constexpr std::string_view kLines = "lines";
inline constexpr std::string_view kRows = "rows";
inline constexpr std::string_view kStop = "stop";
inline constexpr std::string_view kInterface = "interface";
inline constexpr std::string_view kSource = "source";
inline constexpr std::string_view kPicture = "picture";
inline constexpr std::string_view kLabel = "label";
inline constexpr std::string_view kQuality = "quality";
inline constexpr std::string_view kTimeFrom = "time_from";
inline constexpr std::string_view kFull = "full";
}  // namespace field

// How a reception ended: the values of `stop`.
namespace stop_reason {
inline constexpr std::string_view kStopTone = "stop tone";
inline constexpr std::string_view kEndOfInput = "end of input";
inline constexpr std::string_view kPageFull = "page full";
inline constexpr std::string_view kSignalLost = "signal lost";
inline constexpr std::string_view kStopped = "stopped";
}  // namespace stop_reason

struct PictureRecord {
  UtcSeconds start{};  // the transmission's start: the picture's name and day
  UtcSeconds end{};
  int lpm = 0;  // lines per minute: 60, 120 or 240
  int ioc = 0;  // index of cooperation: 288 or 576
  double black_hz = 0;
  double white_hz = 0;
  double clock_hz = 0;            // the sample clock that made the lines straight
  int lines = 0;                  // lines received
  int rows = 0;                   // rows of the saved picture
  std::string stop;               // one of stop_reason
  std::string interface;          // what turned the audio into edges: "fm", "am", "squarer"
  std::string source;             // the input: a recording's name, "audio:...", "serial:..."
  std::string picture;            // the picture file's name in its day folder
  std::string label;              // the station's label as given; may be empty
  std::optional<double> quality;  // 0 (noise) .. 1 (clean); none when not measured
  std::string
      time_from;     // where `start` came from: an option, the file's name, its time, the clock
  std::string full;  // the full-resolution PNG's name in the day folder; empty when none
};

// The record as a JSON object, its fields in the order above, two spaces
// indented, with a final newline.
std::string RecordJson(const PictureRecord& record);

// Reads a record. `start` and `picture` (a picture's name in the archive)
// are needed; a field that is missing or of the wrong type stays at its
// default. False with `error` set when the text is not a JSON object or a
// needed field is not there.
bool ParseRecord(std::string_view json, PictureRecord& record, std::string& error);

}  // namespace orvex::archive
