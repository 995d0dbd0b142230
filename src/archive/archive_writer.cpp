/*
 * Gives a new picture its place in the archive and writes the files that describe it. The calls go
 * in order: PlacePicture makes the day folder and chooses the names, the caller saves the picture
 * under them, and WriteRecord then writes the record and latest.json. The Placement carries the
 * chosen names from one step to the next.
 */
#include "archive/archive_writer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "archive/picture_names.h"
#include "archive/whole_file.h"

namespace orvex::archive {
namespace {

constexpr mode_t kFolderMode = 0755;
constexpr int kMostSuffixes = 1000;

// The stems of the names in a day folder, each file counted by its stem
// whatever the case of its extension.
std::set<std::string> StemsIn(const std::string& folder) {
  std::set<std::string> stems;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return stems;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    // The set merges the files of one picture: "074804Z.png" and "074804Z.json" both count as
    // "074804Z".
    if (IsArchiveFileName(name)) stems.insert(StemOf(name));
  }
  ::closedir(listing);
  return stems;
}

}  // namespace

std::string ArchivePath(const std::string& dir, std::string_view day, std::string_view name) {
  std::string path = dir;
  // An empty `dir` gives a path relative to the working directory, and an empty `name` gives the
  // day folder with a closing slash.
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(day);
  path += '/';
  path.append(name);
  return path;
}

bool PlacePicture(const std::string& dir, UtcSeconds start, std::string_view label,
                  std::string_view extension, Placement& placement, std::string& error) {
  Placement place;
  place.day = DayName(start);
  const std::string folder = ArchivePath(dir, place.day, "");
  // An existing folder is the usual case after the day's first picture. mkdir makes one level
  // only, so `dir` itself must exist.
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    error = folder + ": " + std::strerror(errno);
    return false;
  }
  const std::string base = PictureStem(start, label);
  const std::set<std::string> taken = StemsIn(folder);
  place.stem = base;
  // With "074804Z_DWD" and "074804Z_DWD_2" taken, the loop ends at "074804Z_DWD_3"; it gives up
  // once _1000 is taken too. No file is created here, so the same call made again before one is
  // written yields the same stem.
  for (int suffix = 2; taken.contains(place.stem); ++suffix) {
    if (suffix > kMostSuffixes) {
      error = folder + base + ": every name up to _" + std::to_string(kMostSuffixes) + " is taken";
      return false;
    }
    place.stem = base + "_" + std::to_string(suffix);
  }
  place.picture = place.stem + std::string(extension);
  place.record = place.stem + std::string(kRecordExtension);
  place.full = place.stem + std::string(kFullExtension);
  placement = std::move(place);
  return true;
}

std::string LatestJson(const Placement& placement, const PictureRecord& record) {
  nlohmann::ordered_json json;
  json["path"] = placement.day + "/" + placement.picture;
  json["record"] = placement.day + "/" + placement.record;
  json[field::kStart] = IsoUtc(record.start);
  return json.dump(2) + "\n";
}

bool WriteRecord(const std::string& dir, const Placement& placement, PictureRecord record,
                 std::string& error) {
  record.picture = placement.picture;
  // When latest.json fails after this, the result is false although the record is already in
  // place.
  if (!WriteWholeFile(ArchivePath(dir, placement.day, placement.record), RecordJson(record), error))
    return false;
  std::string latest = dir;
  if (!latest.empty() && latest.back() != '/') latest += '/';
  latest += kLatestName;
  return WriteWholeFile(latest, LatestJson(placement, record), error);
}

}  // namespace orvex::archive
