/*
 * Removes pictures from the archive by age and by total size, walking from the oldest entry to the
 * newest but one. Either limit is off at zero, and with both off the archive isn't even listed.
 */
#include "app/watch/retention.h"

#include "archive/archive_listing.h"

namespace orvex::watch {
namespace {

constexpr std::uint64_t kBytesPerMegabyte = 1'000'000;

}  // namespace

RetentionResult ApplyRetention(const std::string& dir, const Retention& retention,
                               archive::UtcSeconds now) {
  RetentionResult result;
  if (!retention.any()) return result;
  std::vector<std::string> problems;
  const std::vector<archive::ArchiveEntry> entries = archive::ListArchive(dir, problems);
  std::uint64_t total = 0;
  for (const archive::ArchiveEntry& entry : entries)
    total += entry.bytes;
  const archive::UtcSeconds oldest_kept = now - std::chrono::days(retention.days);
  const std::uint64_t most_bytes = retention.megabytes * kBytesPerMegabyte;
  // Oldest first; the newest (entries[0]) is never removed.
  for (std::size_t i = entries.size(); i-- > 1;) {
    const archive::ArchiveEntry& entry = entries[i];
    const bool too_old = retention.days > 0 && entry.record.start < oldest_kept;
    // Tested afresh for each entry against the shrinking total. At 1200 MB with a limit of 1000,
    // removing 300 MB ends the removals for size.
    const bool too_much = retention.megabytes > 0 && total > most_bytes;
    if (!too_old && !too_much) continue;
    std::string error;
    if (!archive::RemoveEntry(dir, entry, error)) {
      result.errors.push_back(error);
      // The bytes of an entry that stays remain in the total, so newer entries may go instead.
      continue;
    }
    total -= entry.bytes;
    result.removed.push_back(archive::PicturePath(entry));
  }
  return result;
}

}  // namespace orvex::watch
