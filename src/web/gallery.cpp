/*
 * Turns a request's texts into a filter and picks the matching page out of a snapshot.
 * SelectPictures needs a page of at least 1, which ReadGalleryFilter checks. The result points
 * into the snapshot, which must outlive it.
 */
#include "web/gallery.h"

#include <charconv>

#include "archive/picture_names.h"

namespace orvex::web {
namespace {

constexpr std::size_t kMaxLabelLength = 100;
constexpr std::size_t kMaxPage = 1'000'000;

}  // namespace

bool ReadGalleryFilter(std::string_view day, std::string_view label, std::string_view page,
                       GalleryFilter& filter, std::string& error) {
  // Filled aside, so a refused request leaves the caller's filter as it was.
  GalleryFilter read;
  if (!day.empty() && !archive::IsDayName(day)) {
    error = "day must be YYYY-MM-DD";
    return false;
  }
  read.day = day;
  if (label.size() > kMaxLabelLength) {
    error = "label is longer than " + std::to_string(kMaxLabelLength) + " characters";
    return false;
  }
  read.label = label;
  if (!page.empty()) {
    std::size_t number = 0;
    const auto [end, result] = std::from_chars(page.data(), page.data() + page.size(), number);
    if (result != std::errc() || end != page.data() + page.size() || number < 1 ||
        number > kMaxPage) {
      error = "page must be a number from 1 on";
      return false;
    }
    read.page = number;
  }
  filter = std::move(read);
  return true;
}

GalleryPage SelectPictures(const ArchiveSnapshot& snapshot, const GalleryFilter& filter,
                           const archive::ArchiveEntry* leave_out) {
  GalleryPage page;
  page.page = filter.page;
  const std::size_t first = (filter.page - 1) * kPicturesPerPage;
  for (const archive::ArchiveEntry& entry : snapshot.entries) {
    // Compared by address, so leave_out must point into this same snapshot.
    if (&entry == leave_out) continue;
    if (!filter.day.empty() && entry.day != filter.day) continue;
    if (!filter.label.empty() && entry.record.label != filter.label) continue;
    // total is also this entry's index among the matches: page 2 takes 50 to 99, while the count
    // runs on to the end.
    if (page.total >= first && page.entries.size() < kPicturesPerPage)
      page.entries.push_back(&entry);
    ++page.total;
  }
  // Rounds up: 101 matches give 150 / 50 = 3 pages.
  page.pages = page.total == 0 ? 1 : (page.total + kPicturesPerPage - 1) / kPicturesPerPage;
  return page;
}

}  // namespace orvex::web
