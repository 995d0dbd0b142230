// The archive's names: DIR/YYYY-MM-DD/HHMMSSZ[_LABEL].EXT, the day and time
// of the transmission's start in UTC, with the record HHMMSSZ[_LABEL].json
// beside the picture and, when there is one, the full-resolution picture
// HHMMSSZ[_LABEL].full.png; DIR/latest.json names the newest. A name that
// would collide with one already there takes a suffix (_2, _3, ...). Only
// names of these shapes belong to the archive: everything else in DIR (a
// temporary file being written, a stray file) is no part of it.
#pragma once

#include <string>
#include <string_view>

#include "archive/utc_time.h"

namespace orvex::archive {

inline constexpr std::string_view kLatestName = "latest.json";
inline constexpr std::string_view kRecordExtension = ".json";
inline constexpr std::string_view kFullExtension = ".full.png";
// The picture formats of the archive, as the extensions are written.
inline constexpr std::string_view kPictureExtensions[] = {".png", ".gif", ".fig", ".tif"};

// The label as it can stand in a file name: letters, digits and '-'; any
// other character becomes '-'; at most 40 characters.
std::string FileLabel(std::string_view label);
// "HHMMSSZ" or "HHMMSSZ_LABEL" (the label as FileLabel makes it).
std::string PictureStem(UtcSeconds start, std::string_view label);

// The shapes of the names.
bool IsDayName(std::string_view name);          // "2025-10-25"
bool IsStem(std::string_view name);             // "074804Z_DWD"
bool IsPictureName(std::string_view name);      // a stem and a picture extension (any case)
bool IsRecordName(std::string_view name);       // a stem and ".json"
bool IsFullPictureName(std::string_view name);  // a stem and ".full.png"
// Any of the three.
bool IsArchiveFileName(std::string_view name);

// "074804Z_DWD.png" -> "074804Z_DWD"; a name of another shape is returned
// as it is.
std::string StemOf(std::string_view name);

}  // namespace orvex::archive
