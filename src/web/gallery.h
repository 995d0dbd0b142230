// Which pictures a page of the gallery or of /api/pictures shows: those of
// a day and of a label (either or both may be left open), newest first, 50
// to a page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "web/archive_index.h"

namespace orvex::web {

inline constexpr std::size_t kPicturesPerPage = 50;

struct GalleryFilter {
  std::string day;    // "YYYY-MM-DD", or empty for every day
  std::string label;  // a label exactly, or empty for every label
  std::size_t page = 1;
};

struct GalleryPage {
  std::vector<const archive::ArchiveEntry*> entries;  // into the snapshot
  std::size_t page = 1;
  std::size_t pages = 1;  // at least one, also when nothing matches
  std::size_t total = 0;  // matching pictures on all pages
};

// The filter from a request's words; empty texts leave a part open. False
// with `error` set for a day that is not YYYY-MM-DD, a page that is not a
// number from 1 on, or a label of more than 100 characters.
bool ReadGalleryFilter(std::string_view day, std::string_view label, std::string_view page,
                       GalleryFilter& filter, std::string& error);

// The page of matching entries; `leave_out` (the picture the front page
// shows large) is not among them.
GalleryPage SelectPictures(const ArchiveSnapshot& snapshot, const GalleryFilter& filter,
                           const archive::ArchiveEntry* leave_out = nullptr);

}  // namespace orvex::web
