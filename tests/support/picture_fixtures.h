// Pictures and places for the command-line tests: the top of the test chart
// (title and both grey wedges, enough to measure a reception in seconds), a
// scratch directory that doubles as the station directory, and reading back
// what the program wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/station/indexed_picture.h"
#include "app/station/picture_format.h"
#include "app/station/picture_reader.h"
#include "app/station/png_picture.h"
#include "files/tif_format.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "support/scoped_env.h"

namespace orvex::test {

// The chart's rows down to the end of the reversed wedge.
inline constexpr std::size_t kChartTopRows = 240;

inline IndexedPicture ChartTop() {
  IndexedPicture picture;
  picture.pixels = receiver::TestChart();
  picture.pixels.rows.resize(kChartTopRows);
  picture.palette = GreyRampPalette;
  return picture;
}

inline IndexedPicture ReadBack(const std::string& path) {
  IndexedPicture picture;
  Status error;
  const std::optional<PictureFormat> format = PictureFormatOf(path);
  EXPECT_TRUE(format) << path;
  if (format) {
    EXPECT_TRUE((error = ReadPictureFile(path, *format, picture))) << path << ": " << error.text;
  }
  return picture;
}

inline void WritePng(const std::string& path, const IndexedPicture& picture) {
  Status error;
  ASSERT_TRUE((error = WritePngPicture(path, picture))) << error.text;
}

// The names in a directory (without the caught output of RunOrvex).
inline std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orvex::test
