// The two pages of the web view. The front page: the picture being received
// (when a reception feeds the server), the newest picture large with its
// record, and the gallery of the others, newest first, by day and label, a
// page at a time. The picture page: one picture at full size with its
// record. Both are whole HTML without the script: the script only keeps the
// live part and the status line up to date.
#pragma once

#include <optional>
#include <string>

#include "web/gallery.h"
#include "web/reception_publisher.h"

namespace orvex::web {

std::string FrontPage(const ArchiveSnapshot& snapshot, const GalleryFilter& filter,
                      const std::optional<ReceptionStatus>& reception);

std::string PicturePage(const archive::ArchiveEntry& entry);

// What the front page says of a reception: "Receiving line 312".
std::string ReceptionText(const ReceptionStatus& status);

}  // namespace orvex::web
