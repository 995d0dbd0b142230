// Puts a picture into an archive as the unattended station does: placed by
// its start and label, copied in whole, its record beside it, latest.json
// pointing at it. The tests build archives with it from pictures that
// `orvex decode` received.
//
// archive_put DIR PICTURE START [NAME=VALUE ...]
//   START: ISO 8601 UTC; NAME: end, label, lpm, ioc, stop, lines, rows,
//   source, interface, quality, black_hz, white_hz, clock_hz, time_from.
// Prints DAY/PICTURE on standard output.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "archive/archive_writer.h"
#include "archive/whole_file.h"

namespace {

using orvex::archive::PictureRecord;

using Setter = std::function<void(PictureRecord&, const std::string&)>;

// Maps a field name of the command line to the code that stores its value. The map is a
// function-local static, built on the first call and the same object afterwards; SetField relies
// on that when it compares an iterator from one call with end() from another.
const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters{
      {"end",
       [](PictureRecord& r, const std::string& v) {
         // An end that cannot be parsed falls back to the start without a message. main sets start
         // before it reads the fields, so the value is there.
         r.end = orvex::archive::ParseIsoUtc(v).value_or(r.start);
       }},
      {"label", [](PictureRecord& r, const std::string& v) { r.label = v; }},
      {"stop", [](PictureRecord& r, const std::string& v) { r.stop = v; }},
      {"source", [](PictureRecord& r, const std::string& v) { r.source = v; }},
      {"interface", [](PictureRecord& r, const std::string& v) { r.interface = v; }},
      {"time_from", [](PictureRecord& r, const std::string& v) { r.time_from = v; }},
      {"lpm", [](PictureRecord& r, const std::string& v) { r.lpm = std::stoi(v); }},
      {"ioc", [](PictureRecord& r, const std::string& v) { r.ioc = std::stoi(v); }},
      {"lines", [](PictureRecord& r, const std::string& v) { r.lines = std::stoi(v); }},
      {"rows", [](PictureRecord& r, const std::string& v) { r.rows = std::stoi(v); }},
      {"quality", [](PictureRecord& r, const std::string& v) { r.quality = std::stod(v); }},
      {"black_hz", [](PictureRecord& r, const std::string& v) { r.black_hz = std::stod(v); }},
      {"white_hz", [](PictureRecord& r, const std::string& v) { r.white_hz = std::stod(v); }},
      {"clock_hz", [](PictureRecord& r, const std::string& v) { r.clock_hz = std::stod(v); }},
  };
  return setters;
}

// Returns false for a name outside the table and leaves the record as it was.
bool SetField(PictureRecord& record, const std::string& name, const std::string& value) {
  const auto setter = Setters().find(name);
  if (setter == Setters().end()) return false;
  setter->second(record, value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: archive_put DIR PICTURE START [NAME=VALUE ...]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string picture = argv[2];
  PictureRecord record;
  const auto start = orvex::archive::ParseIsoUtc(argv[3]);
  if (!start) {
    std::fprintf(stderr, "archive_put: START must be ISO 8601 UTC\n");
    return 2;
  }
  record.start = *start;
  // Without an end field the picture is recorded as ending when it began.
  record.end = *start;
  for (int i = 4; i < argc; ++i) {
    const std::string word = argv[i];
    // Split at the first '=', so a value may hold more of them: source=a=b sets source to "a=b". A
    // repeated name keeps its last value.
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos ||
        !SetField(record, word.substr(0, equals), word.substr(equals + 1))) {
      std::fprintf(stderr, "archive_put: unknown field in '%s'\n", argv[i]);
      return 2;
    }
  }
  // The extension runs from the last dot and keeps it, in lower case: chart.v2.PNG gives .png.
  const std::size_t dot = picture.rfind('.');
  std::string extension = dot == std::string::npos ? "" : picture.substr(dot);
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  orvex::archive::Placement placement;
  std::string error;
  // Comes after the fields, because the label is passed in to find the place. The placement then
  // serves both the picture and its record.
  if (!orvex::archive::PlacePicture(dir, record.start, record.label, extension, placement, error)) {
    std::fprintf(stderr, "archive_put: %s\n", error.c_str());
    return 1;
  }
  std::ifstream in(picture, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // The || chain stops at the first failure, so the record is written only after the picture. An
  // input that could not be opened fails at !in, which sets no error text; the message can then
  // fall back to the picture's name.
  if (!in ||
      !orvex::archive::WriteWholeFile(
          orvex::archive::ArchivePath(dir, placement.day, placement.picture), bytes.str(), error) ||
      !orvex::archive::WriteRecord(dir, placement, record, error)) {
    std::fprintf(stderr, "archive_put: %s\n", error.empty() ? picture.c_str() : error.c_str());
    return 1;
  }
  std::cout << placement.day << "/" << placement.picture << "\n";
  return 0;
}
