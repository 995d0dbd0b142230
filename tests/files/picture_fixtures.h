// Pictures in memory for the format tests: line sinks and sources, a few
// patterns, and a temporary directory for files that libraries write.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/picture_lines.h"

namespace orvex::testing {

using Line = std::array<std::uint8_t, kPictureWidth>;
using Picture = std::vector<Line>;

// Collects lines; with a limit it wants no more after that many, and takes
// lines out of turn only above it. Lines never stored stay 0.
class PictureCollector final : public PictureLineSink {
 public:
  explicit PictureCollector(std::size_t limit = SIZE_MAX) : limit_(limit) {}
  bool StoreLine(PictureLineView pixels) override {
    Line line{};
    std::copy(pixels.begin(), pixels.end(), line.begin());
    lines.push_back(line);
    return lines.size() < limit_;
  }
  bool StoreLineAt(std::uint16_t row, PictureLineView pixels) override {
    if (row >= limit_) return false;
    if (lines.size() <= row) lines.resize(row + 1u);
    std::copy(pixels.begin(), pixels.end(), lines[row].begin());
    order.push_back(row);
    return true;
  }
  Picture lines;
  std::vector<std::uint16_t> order;  // the rows stored out of turn, as they came

 private:
  std::size_t limit_;
};

class PictureFeeder final : public PictureLineSource {
 public:
  explicit PictureFeeder(const Picture& picture) : picture_(picture) {}
  void FetchLine(PictureLineBuffer pixels) override {
    const Line& line = picture_.at(next_++);
    std::copy(line.begin(), line.end(), pixels.begin());
  }
  std::size_t fetched() const { return next_; }

 private:
  const Picture& picture_;
  std::size_t next_ = 0;
};

inline Picture UniformPicture(std::size_t lines, std::uint8_t colour) {
  Line line{};
  line.fill(colour);
  return Picture(lines, line);
}

// Independent colours 0..(colours - 1): the worst case for LZW.
inline Picture RandomPicture(std::size_t lines, unsigned seed, int colours = 16) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> colour(0, colours - 1);
  Picture picture(lines);
  for (Line& line : picture) {
    for (std::uint8_t& pixel : line)
      pixel = static_cast<std::uint8_t>(colour(random));
  }
  return picture;
}

// Something like a weather chart: smooth bands with some noise and runs.
inline Picture ChartPicture(std::size_t lines, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(0, 99);
  Picture picture(lines);
  for (std::size_t y = 0; y < lines; ++y) {
    for (std::size_t x = 0; x < kPictureWidth; ++x) {
      int level = static_cast<int>((x / 40 + y / 25) % 16);
      if (noise(random) < 5) level = noise(random) % 16;
      picture[y][x] = static_cast<std::uint8_t>(level);
    }
  }
  return picture;
}

// Where two pictures first differ, for short failure messages; empty when
// they are equal.
inline std::string FirstDifference(const Picture& got, const Picture& want) {
  for (std::size_t y = 0; y < std::min(got.size(), want.size()); ++y) {
    for (std::size_t x = 0; x < kPictureWidth; ++x) {
      if (got[y][x] != want[y][x]) {
        return "line " + std::to_string(y) + " pixel " + std::to_string(x) + ": " +
               std::to_string(got[y][x]) + " instead of " + std::to_string(want[y][x]);
      }
    }
  }
  if (got.size() != want.size()) {
    return std::to_string(got.size()) + " lines instead of " + std::to_string(want.size());
  }
  return "";
}

// A fresh directory under the system's temporary directory, removed again.
class TempDir {
 public:
  TempDir() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() /
            ("orvex-files-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orvex::testing
