// The JSON answers of the web view's API.
//
// /api/pictures: {"page", "pages", "total", "per_page", "pictures": [{"file"
// (DAY/PICTURE under /pictures/), "record", "png" and "view" (URLs),
// "start", "end", "lpm", "ioc", "stop", "label", "quality", "full"}]},
// newest first.
// /api/status: {"live" (a reception feeds the server), "state" (null
// without one), "text", "line", "rows", "version", "last_saved", "newest"
// (DAY/STEM), "uptime_s", "archive": {"pictures", "bytes", "days",
// "unreadable"}}.
#pragma once

#include <optional>
#include <string>

#include "web/gallery.h"
#include "web/reception_publisher.h"

namespace orvex::web {

std::string PicturesJson(const GalleryPage& page);

std::string StatusJson(const ArchiveSnapshot& snapshot,
                       const std::optional<ReceptionStatus>& reception, double uptime_s);

// {"error": message}
std::string ErrorJson(const std::string& message);

}  // namespace orvex::web
