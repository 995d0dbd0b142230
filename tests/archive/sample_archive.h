// Archives for the tests: pictures (their bytes are the test's choice) put
// in place with their records, as the unattended station leaves them.
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "archive/archive_writer.h"
#include "archive/whole_file.h"

namespace orvex::test {

inline archive::PictureRecord SampleRecord(const std::string& start_iso, const std::string& label,
                                           int lpm = 120) {
  archive::PictureRecord record;
  record.start = *archive::ParseIsoUtc(start_iso);
  record.end = record.start + std::chrono::minutes(10);
  record.lpm = lpm;
  record.ioc = 576;
  record.black_hz = 1500;
  record.white_hz = 2300;
  record.clock_hz = 1193182.0;
  record.lines = 1200;
  record.rows = 375;
  record.stop = archive::stop_reason::kStopTone;
  record.interface = "fm";
  record.source = "night.wav";
  record.label = label;
  record.quality = 0.9;
  record.time_from = "file name";
  return record;
}

// Puts `bytes` into the archive as the picture of `record` (with the
// extension given) and writes its record; returns where it went.
inline archive::Placement PutPicture(const std::string& dir, const archive::PictureRecord& record,
                                     const std::string& bytes = "picture",
                                     const std::string& extension = ".png") {
  archive::Placement placement;
  std::string error;
  if (!archive::PlacePicture(dir, record.start, record.label, extension, placement, error) ||
      !archive::WriteWholeFile(archive::ArchivePath(dir, placement.day, placement.picture), bytes,
                               error) ||
      !archive::WriteRecord(dir, placement, record, error))
    throw std::runtime_error(error);
  return placement;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace orvex::test
