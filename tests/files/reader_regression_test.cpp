// Every seed of the readers' fuzz targets and every input a fuzzing session
// has found trouble with loads through the whole load path without harm,
// with one of the documented results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/image_load_save.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"
#include "support/headless_station.h"

namespace orvex {
namespace {

using Loader = std::uint16_t (*)(std::string_view, std::uint8_t, RgbPalette&);

struct Reader {
  const char* folder;
  Loader load;
};

const Reader kReaders[] = {{"fig", LoadFigImage}, {"gif", LoadGifImage}, {"tif", LoadTifImage}};

std::vector<std::filesystem::path> Inputs(const char* folder) {
  std::vector<std::filesystem::path> inputs;
  for (const std::string& root : {std::string(ORVEX_SOURCE_DIR) + "/fuzz/corpus/",
                                  std::string(ORVEX_SOURCE_DIR) + "/tests/files/fuzz_findings/"}) {
    const std::filesystem::path dir = root + folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// 0, an I/O code, a reader's rejection, or the GIF reader's count of bad
// codes (-256 x n as 16 bits).
bool Documented(std::uint16_t result) {
  return result < 256 || (result % 256 == 0);
}

class ReaderRegression : public ::testing::TestWithParam<Reader> {};

TEST_P(ReaderRegression, EveryKnownInputLoadsWithADocumentedResult) {
  const Reader reader = GetParam();
  const std::vector<std::filesystem::path> inputs = Inputs(reader.folder);
  ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << reader.folder;
  test::HeadlessStation station;
  TheReceiverParams.DownToUp = false;
  ASSERT_EQ(OpenScreenImage(), 0);
  for (const auto& input : inputs) {
    RgbPalette palette{};
    const std::uint16_t result = reader.load(input.string(), 1, palette);
    EXPECT_TRUE(Documented(result)) << input << ": " << result;
  }
  CloseScreenImage();
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderRegression, ::testing::ValuesIn(kReaders),
                         [](const auto& param_info) {
                           return std::string(param_info.param.folder);
                         });

}  // namespace
}  // namespace orvex
