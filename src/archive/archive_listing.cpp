/*
 * Builds the list of archive entries from the folders on disk and removes single entries again.
 * ListArchive gets the day folders from ListDays, lets ListDay append what each one holds, and
 * sorts the whole with NewerFirst. ListDay works from the record files: a record leads to its
 * picture and perhaps a full picture, so a picture without a record does not show up. Nothing is
 * kept between calls, so an entry describes the files as they were when it was read.
 */
#include "archive/archive_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "archive/archive_writer.h"
#include "archive/picture_names.h"
#include "archive/whole_file.h"

namespace orvex::archive {
namespace {

// A record is a few hundred bytes; anything much longer is not one.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

// The names in a folder, or none when it cannot be read.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.c_str());
  // An unreadable folder looks the same as an empty one to the callers. The names "." and ".."
  // come through as well, and the callers drop them by their shape.
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing))
    names.emplace_back(entry->d_name);
  ::closedir(listing);
  return names;
}

// The size of a regular file, or none.
bool RegularFileSize(const std::string& path, std::uint64_t& size) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts, with the size of its target.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool RemoveFile(const std::string& path, std::string& error) {
  // A file that is already gone counts as removed, so a removal that failed halfway can be
  // repeated with the same entry.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  error = path + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::string PicturePath(const ArchiveEntry& entry) {
  return entry.day + "/" + entry.record.picture;
}

std::string RecordPath(const ArchiveEntry& entry) {
  return entry.day + "/" + entry.stem + std::string(kRecordExtension);
}

std::vector<std::string> ListDays(const std::string& dir) {
  std::vector<std::string> days;
  for (std::string& name : NamesIn(dir)) {
    if (!IsDayName(name)) continue;
    struct stat info {};
    if (::stat((dir + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      days.push_back(std::move(name));
  }
  // The names have a fixed width with the year first, so descending text order is descending date
  // order: "2025-10-25" comes before "2025-09-30".
  std::sort(days.begin(), days.end(), std::greater<>());
  return days;
}

void ListDay(const std::string& dir, const std::string& day, std::vector<ArchiveEntry>& entries,
             std::vector<std::string>& problems) {
  for (const std::string& name : NamesIn(ArchivePath(dir, day, ""))) {
    if (!IsRecordName(name)) continue;
    ArchiveEntry entry;
    entry.day = day;
    entry.stem = StemOf(name);
    const std::string path = ArchivePath(dir, day, name);
    std::string text;
    std::string error;
    if (!ReadSmallFile(path, kMaxRecordBytes, text, error)) {
      // ReadSmallFile puts the path into its error itself; ParseRecord knows only the text, so the
      // path is added to its error below.
      problems.push_back(error);
      continue;
    }
    if (!ParseRecord(text, entry.record, error)) {
      problems.push_back(path + ": " + error);
      continue;
    }
    if (StemOf(entry.record.picture) != entry.stem) {
      problems.push_back(path + ": names the picture of another stem, \"" + entry.record.picture +
                         "\"");
      continue;
    }
    std::uint64_t size = 0;
    if (!RegularFileSize(ArchivePath(dir, day, entry.record.picture), size)) {
      problems.push_back(path + ": its picture \"" + entry.record.picture + "\" is not there");
      continue;
    }
    // A picture of 200000 bytes with a record of 400 gives 200400; a full picture of 900000 then
    // makes it 1100400. The picture's size must be added here, since `size` is reused for the full
    // picture.
    entry.bytes = size + text.size();
    if (!entry.record.full.empty()) {
      // A full picture of another stem, or one that is not there, costs the entry only its `full`
      // name; the entry itself stays in the list.
      if (StemOf(entry.record.full) != entry.stem ||
          !RegularFileSize(ArchivePath(dir, day, entry.record.full), size))
        entry.record.full.clear();
      else
        entry.bytes += size;
    }
    entries.push_back(std::move(entry));
  }
}

std::vector<ArchiveEntry> ListArchive(const std::string& dir, std::vector<std::string>& problems) {
  std::vector<ArchiveEntry> entries;
  for (const std::string& day : ListDays(dir))
    ListDay(dir, day, entries, problems);
  std::sort(entries.begin(), entries.end(), NewerFirst);
  return entries;
}

bool NewerFirst(const ArchiveEntry& a, const ArchiveEntry& b) {
  // The comparison is strict, so an entry is not before its equal, which std::sort requires. With
  // equal starts "074804Z_DWD_2" is the greater text and comes before "074804Z_DWD".
  return std::tie(a.record.start, a.stem, a.day) > std::tie(b.record.start, b.stem, b.day);
}

bool RemoveEntry(const std::string& dir, const ArchiveEntry& entry, std::string& error) {
  if (!RemoveFile(ArchivePath(dir, entry.day, entry.record.picture), error)) return false;
  if (!entry.record.full.empty() &&
      !RemoveFile(ArchivePath(dir, entry.day, entry.record.full), error))
    return false;
  if (!RemoveFile(ArchivePath(dir, entry.day, entry.stem + std::string(kRecordExtension)), error))
    return false;
  // The day folder goes with its last picture; one that still holds files
  // stays.
  ::rmdir(ArchivePath(dir, entry.day, "").c_str());
  return true;
}

}  // namespace orvex::archive
