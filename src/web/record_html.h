// A picture's record as the pages show it, and the frame every page shares.
#pragma once

#include <string>
#include <string_view>

#include "archive/archive_listing.h"

namespace orvex::web {

// "/view/DAY/STEM", "/pictures/DAY/STEM.png" (the picture as PNG, whatever
// its format), "/thumbs/DAY/STEM.png".
std::string ViewUrl(const archive::ArchiveEntry& entry);
std::string PngUrl(const archive::ArchiveEntry& entry);
std::string ThumbnailUrl(const archive::ArchiveEntry& entry);

// "2025-10-25 07:48:04 UTC".
std::string ShownTime(archive::UtcSeconds time);
// "DWD, 120 lpm, IOC 576, 07:48Z": one line under a picture.
std::string Caption(const archive::ArchiveEntry& entry);
// The record as a table of names and values (HTML).
std::string RecordTable(const archive::ArchiveEntry& entry);

// The page's head and the opening of its body; `body_attributes` go into
// the body tag as they are (already escaped).
std::string PageStart(std::string_view title, std::string_view body_attributes = "");
std::string PageEnd();

}  // namespace orvex::web
