// Reading the archive back: its day folders and the records in them. Only
// names of the archive's shapes count (picture_names.h); a record that
// cannot be read, or that names a picture of another stem or one that is
// not there, is reported and left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/picture_record.h"

namespace orvex::archive {

struct ArchiveEntry {
  std::string day;   // "2025-10-25"
  std::string stem;  // "074804Z_DWD"
  PictureRecord record;
  std::uint64_t bytes = 0;  // the picture, its record and its full picture on the disk
};

// "DAY/PICTURE", "DAY/STEM.json": the entry's files relative to DIR.
std::string PicturePath(const ArchiveEntry& entry);
std::string RecordPath(const ArchiveEntry& entry);

// The day folders of DIR (directories named YYYY-MM-DD), newest first.
std::vector<std::string> ListDays(const std::string& dir);

// Appends the entries of one day folder to `entries` (in no order) and a
// line for each record left out to `problems`.
void ListDay(const std::string& dir, const std::string& day, std::vector<ArchiveEntry>& entries,
             std::vector<std::string>& problems);

// Every entry of the archive, newest first.
std::vector<ArchiveEntry> ListArchive(const std::string& dir, std::vector<std::string>& problems);

// Newest first: the later start, then the later stem (a suffix _2 after the
// first of the same second), then the later day.
bool NewerFirst(const ArchiveEntry& a, const ArchiveEntry& b);

// Removes an entry's picture, full picture and record (the record last, so
// a removal cut short leaves no record without its picture), and its day
// folder when that is empty then. False with `error` set for the first
// file that could not be removed.
bool RemoveEntry(const std::string& dir, const ArchiveEntry& entry, std::string& error);

}  // namespace orvex::archive
