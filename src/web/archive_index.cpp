/*
 * Keeps the archive's listing in memory, one DayFolder for each day, and builds from it the
 * snapshot that callers read. Current holds the mutex while Refresh brings days_ up to date from
 * the disk, and calls Rebuild only when Refresh reports a change. Refresh and Rebuild take no lock
 * themselves, so they must be called with the mutex held. Rebuild fills a new snapshot and swaps
 * the pointer, which leaves those already handed out untouched.
 */
#include "web/archive_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "archive/archive_writer.h"

namespace orvex::web {
namespace {

// A folder whose time is this close to now may still change within the
// same tick of the file system's clock.
constexpr std::int64_t kUnsettledNs = 2'000'000'000;

std::int64_t ModifiedNs(const struct stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Whether a folder read again holds what it held: the same records of the
// same sizes (a record is rewritten whole, under a new name's rename).
bool SameEntries(const std::vector<archive::ArchiveEntry>& a,
                 const std::vector<archive::ArchiveEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const archive::ArchiveEntry& x, const archive::ArchiveEntry& y) {
                      return x.stem == y.stem && x.bytes == y.bytes;
                    });
}

}  // namespace

// Starting with an empty snapshot rather than a null pointer matters for an empty archive: Refresh
// then reports no change, and Current returns this one.
ArchiveIndex::ArchiveIndex(std::string dir)
    : dir_(std::move(dir)), snapshot_(std::make_shared<ArchiveSnapshot>()) {}

std::shared_ptr<const ArchiveSnapshot> ArchiveIndex::Current() {
  const std::lock_guard lock(mutex_);
  if (Refresh()) Rebuild();
  return snapshot_;
}

bool ArchiveIndex::Refresh() {
  bool changed = false;
  const std::vector<std::string> names = archive::ListDays(dir_);
  const std::set<std::string> present(names.begin(), names.end());
  for (auto day = days_.begin(); day != days_.end();) {
    if (present.contains(day->first)) {
      ++day;
    } else {
      day = days_.erase(day);
      changed = true;
    }
  }
  // Taken before the folders are looked at: one that changes during the loop then has a small or
  // negative age, and is marked to be read again.
  const std::int64_t now = NowNs();
  for (const std::string& name : names) {
    struct stat info {};
    // A folder that cannot be looked at is passed over, and what was read from it earlier stays
    // listed.
    if (::stat(archive::ArchivePath(dir_, name, "").c_str(), &info) != 0) continue;
    const std::int64_t modified = ModifiedNs(info);
    const auto known = days_.find(name);
    if (known != days_.end() && known->second.modified_ns == modified && !known->second.read_again)
      continue;
    DayFolder folder;
    folder.modified_ns = modified;
    folder.read_again = now - modified < kUnsettledNs;
    // The folder's time was taken before this listing. A file added in between moves the time past
    // the one kept, so the next call reads the folder again.
    archive::ListDay(dir_, name, folder.entries, folder.problems);
    std::sort(folder.entries.begin(), folder.entries.end(), archive::NewerFirst);
    if (known == days_.end() || !SameEntries(known->second.entries, folder.entries) ||
        known->second.problems != folder.problems)
      changed = true;
    // Stored even when the entries are the same, to keep the new time and flag. A folder changed
    // 1.5 s ago is marked read_again; read once more at 3 s, it is stored unmarked and then left
    // alone.
    days_[name] = std::move(folder);
  }
  return changed;
}

void ArchiveIndex::Rebuild() {
  auto snapshot = std::make_shared<ArchiveSnapshot>();
  std::set<std::string> labels;
  // The map sorts the day names as text, which for YYYY-MM-DD is by date, so walking it backwards
  // gives the newest first.
  for (auto day = days_.rbegin(); day != days_.rend(); ++day) {
    const DayFolder& folder = day->second;
    if (!folder.entries.empty()) snapshot->days.push_back(day->first);
    for (const archive::ArchiveEntry& entry : folder.entries) {
      snapshot->entries.push_back(entry);
      snapshot->bytes += entry.bytes;
      if (!entry.record.label.empty()) labels.insert(entry.record.label);
    }
    snapshot->problems.insert(snapshot->problems.end(), folder.problems.begin(),
                              folder.problems.end());
  }
  std::sort(snapshot->entries.begin(), snapshot->entries.end(), archive::NewerFirst);
  snapshot->labels.assign(labels.begin(), labels.end());
  snapshot_ = std::move(snapshot);
}

}  // namespace orvex::web
