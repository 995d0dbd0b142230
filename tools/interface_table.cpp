// The receiver interfaces side by side: the test transmitter's chart and a
// picture of smooth greys, at 60, 120 and 240 lines a minute, 8000, 11025
// and 48000 samples a second, clean and with noise at 20 and 10 dB, each
// received by `orvex decode` once through every interface, calibrated and
// with the straight clock. Prints a Markdown table of the share of pixels
// within one level of what was sent; a case whose lines did not begin on
// the phasing pulse is marked "(no phasing)".
//
//   orvex_interface_table            every case
//   orvex_interface_table 120 11025  only the cases at 120 lpm and 11025 Hz
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/subcommands.h"
#include "app/station/indexed_picture.h"
#include "app/station/picture_format.h"
#include "app/station/picture_reader.h"
#include "capture/capture_run.h"
#include "decode/picture_match.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/transmitter/cloud_picture.h"
#include "platform/receiver/transmitter/test_chart.h"
#include "platform/receiver/transmitter/wav_writer.h"

namespace orvex {
namespace {

constexpr double kVgaAspect = 0.75;
constexpr int kPhasedColumns = 2;  // a line that begins this close to column 0 was phased
constexpr std::uint32_t kSeed = 20240601;
constexpr receiver::InterfaceKind kInterfaces[] = {
    receiver::InterfaceKind::kHf, receiver::InterfaceKind::kFm, receiver::InterfaceKind::kSquarer};

struct Case {
  bool clouds = false;
  int lines_per_minute = 120;
  int rate_hz = 11025;
  std::optional<int> snr_db;
};

std::string Name(const Case& c) {
  return std::string(c.clouds ? "clouds" : "chart") + " " + std::to_string(c.lines_per_minute) +
         " lpm " + std::to_string(c.rate_hz) + " Hz " +
         (c.snr_db ? std::to_string(*c.snr_db) + " dB" : std::string("clean"));
}

// The stop tone the station's presets use at each line rate.
const char* StopTone(int lines_per_minute) {
  return lines_per_minute < 120 ? "200" : "450";
}

struct Result {
  bool decoded = false;
  PictureMatch match;
};

Result Receive(const Case& c, receiver::InterfaceKind interface, const std::string& dir) {
  const std::string wav = dir + "/fax.wav";
  const std::string gif = dir + "/fax.gif";
  receiver::TransmitterParams t;
  t.lines_per_minute = c.lines_per_minute;
  t.stop_tone = c.lines_per_minute < 120 ? receiver::StopTone::k200Hz : receiver::StopTone::k450Hz;
  t.sample_rate_hz = c.rate_hz;
  if (c.snr_db) t.snr_db = *c.snr_db;
  t.random_seed = kSeed;
  const receiver::FaxPicture sent = c.clouds ? receiver::CloudPicture() : receiver::TestChart();
  if (const Status written = receiver::WriteTransmissionWav(wav, t, sent); !written) {
    std::fprintf(stderr, "%s: %s\n", Name(c).c_str(), written.text.c_str());
    return {};
  }
  std::vector<std::string> words{wav,
                                 "-o",
                                 gif,
                                 "-q",
                                 "--lpm",
                                 std::to_string(c.lines_per_minute),
                                 "--stop-tone",
                                 StopTone(c.lines_per_minute),
                                 "--phasing",
                                 "white",
                                 "--compression",
                                 "1:1",
                                 "--x",
                                 "left-right",
                                 "--y",
                                 "up-down",
                                 "--black",
                                 "1490",
                                 "--white",
                                 "2285",
                                 "--clock",
                                 "1193200",
                                 "--interface",
                                 std::string(receiver::InterfaceName(interface))};
  std::vector<char*> args;
  for (std::string& word : words)
    args.push_back(word.data());
  if (RunDecode(args) != 0) return {};
  IndexedPicture received;
  if (!ReadPictureFile(gif, PictureFormat::kGif, received)) return {};
  const CaptureGeometry geometry{RowIncrementFor(kVgaAspect, 1), false, false};
  return {true, MatchPicture(received.pixels, sent, geometry,
                             c.clouds ? nullptr : &receiver::kTestChartLayout)};
}

std::string Cell(const Result& r) {
  if (!r.decoded || !r.match.aligned) return "failed";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f%s", 100 * r.match.within_one_level,
                std::abs(r.match.column_shift) <= kPhasedColumns ? "" : " (no phasing)");
  return text;
}

bool Selected(const Case& c, const std::vector<int>& filters) {
  for (const int f : filters)
    if (f != c.lines_per_minute && f != c.rate_hz) return false;
  return true;
}

}  // namespace
}  // namespace orvex

int main(int argc, char** argv) {
  using namespace orvex;
  std::vector<int> filters;
  for (int i = 1; i < argc; ++i)
    filters.push_back(std::atoi(argv[i]));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("orvex_interface_table_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("ORVEX_HOME", dir.c_str(), 1);

  std::printf("| case |");
  for (const receiver::InterfaceKind kind : kInterfaces)
    std::printf(" %s |", std::string(receiver::InterfaceName(kind)).c_str());
  std::printf("\n|---|");
  for (std::size_t i = 0; i < std::size(kInterfaces); ++i)
    std::printf("---|");
  std::printf("\n");
  for (const bool clouds : {false, true})
    for (const int lpm : {60, 120, 240})
      for (const int rate : {8000, 11025, 48000})
        for (const std::optional<int> snr :
             {std::optional<int>{}, std::optional<int>{20}, std::optional<int>{10}}) {
          const Case c{clouds, lpm, rate, snr};
          if (!Selected(c, filters)) continue;
          std::printf("| %s |", Name(c).c_str());
          for (const receiver::InterfaceKind kind : kInterfaces)
            std::printf(" %s |", Cell(Receive(c, kind, dir.string())).c_str());
          std::printf("\n");
          std::fflush(stdout);
        }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
