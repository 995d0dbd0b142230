// The archive as the web view lists it: every entry, newest first, kept in
// memory and brought up to date before each answer. Bringing it up to date
// looks only at the day folders' times: a folder whose time has not moved
// since it was read is not read again, so an archive of ten thousand
// pictures is read once and then costs a look at each day folder. A folder
// changed within the last seconds is read again next time too, as a file
// added in the same tick of the file system's clock leaves its time as it
// was.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "archive/archive_listing.h"

namespace orvex::web {

struct ArchiveSnapshot {
  std::vector<archive::ArchiveEntry> entries;  // newest first
  std::vector<std::string> days;               // with pictures, newest first
  std::vector<std::string> labels;             // every label given, sorted
  std::uint64_t bytes = 0;                     // of all entries
  std::vector<std::string> problems;           // records left out
};

class ArchiveIndex {
 public:
  explicit ArchiveIndex(std::string dir);

  // Brings the index up to date and returns it; the snapshot stays as it is
  // while the caller holds it.
  std::shared_ptr<const ArchiveSnapshot> Current();

 private:
  struct DayFolder {
    std::int64_t modified_ns = 0;
    bool read_again = false;  // changed too recently to trust its time
    std::vector<archive::ArchiveEntry> entries;
    std::vector<std::string> problems;
  };

  bool Refresh();
  void Rebuild();

  std::string dir_;
  std::mutex mutex_;
  std::map<std::string, DayFolder> days_;
  std::shared_ptr<const ArchiveSnapshot> snapshot_;
};

}  // namespace orvex::web
