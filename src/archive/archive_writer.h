// Putting a picture into the archive: where it goes, its record beside it
// and latest.json. The picture file itself is the saver's (written aside and
// renamed onto `Placement::picture`); the record comes after it, so a record
// never names a picture that is not there yet, and latest.json last.
#pragma once

#include <string>
#include <string_view>

#include "archive/picture_record.h"

namespace orvex::archive {

// The names of one picture in the archive, relative to its day folder.
struct Placement {
  std::string day;      // "2025-10-25"
  std::string stem;     // "074804Z_DWD" (or "074804Z_DWD_2" when that was taken)
  std::string picture;  // "074804Z_DWD.png"
  std::string record;   // "074804Z_DWD.json"
  std::string full;     // "074804Z_DWD.full.png"
};

// Where a picture of a transmission that started at `start` goes: creates
// the day folder when needed and takes the first stem that no file of that
// day has (with any picture extension, as a record or a full picture).
// `extension` is one of kPictureExtensions. False with `error` set when the
// day folder cannot be made.
bool PlacePicture(const std::string& dir, UtcSeconds start, std::string_view label,
                  std::string_view extension, Placement& placement, std::string& error);

// DIR/DAY/NAME.
std::string ArchivePath(const std::string& dir, std::string_view day, std::string_view name);

// Writes the record of the placed picture (DIR/DAY/STEM.json, whole; its
// `picture` is the placement's) and points DIR/latest.json at it. False
// with `error` set.
bool WriteRecord(const std::string& dir, const Placement& placement, PictureRecord record,
                 std::string& error);

// latest.json: {"path": "DAY/PICTURE", "record": "DAY/STEM.json", "start": ISO}.
std::string LatestJson(const Placement& placement, const PictureRecord& record);

}  // namespace orvex::archive
