// orvex watch as an operator runs it over recordings made by the
// independent fax generator (tools/fax_generator.py, which shares nothing
// with the station's test transmitter): three transmissions with the
// receiver's hiss between them become three pictures with their records,
// each as sent; a fade in the middle of a chart leaves it one picture, a
// longer one ends it; a recording without a transmission and an archive
// that cannot be written are told, with nothing written; and the README's
// example runs as it stands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "program_run.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

#ifdef ORVEX_PYTHON
constexpr bool kHavePython = true;
constexpr char kPython[] = ORVEX_PYTHON;
#else
constexpr bool kHavePython = false;
constexpr char kPython[] = "";
#endif

// The chart's top as the generator takes it: grey levels 0..15 as
// brightness 0..255.
void WritePgm(const std::string& path, const IndexedPicture& picture) {
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << picture.pixels.width << " " << picture.pixels.height() << "\n255\n";
  constexpr int kBrightnessPerLevel = 17;
  for (const auto& row : picture.pixels.rows)
    for (const std::uint8_t level : row)
      out.put(static_cast<char>(level * kBrightnessPerLevel));
}

ProgramResult Generate(const std::vector<std::string>& args, const std::string& home) {
  std::vector<std::string> words{kPython,
                                 std::string(ORVEX_SOURCE_DIR) + "/tools/fax_generator.py"};
  words.insert(words.end(), args.begin(), args.end());
  return RunProgram(words, home);
}

nlohmann::json ReadJson(const std::string& path) {
  return nlohmann::json::parse(ReadWholeFile(path));
}

// The share of pixels within one level of the chart's top, as orvex compare
// says it ("...: 97.3% ...").
double ShareAsSent(const std::string& received, const std::string& sent, const std::string& home) {
  const ProgramResult compared =
      RunOrvex({"compare", received, sent, "--compression", "5:12"}, home);
  EXPECT_EQ(compared.exit_code, 0) << compared.err;
  std::smatch found;
  if (!std::regex_search(compared.out, found, std::regex(R"(([0-9.]+)%)"))) {
    ADD_FAILURE() << compared.out;
    return 0;
  }
  return std::stod(found[1]) / 100;
}

class WatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHavePython) GTEST_SKIP() << "no Python for the fax generator";
    WritePgm(dir_ / "chart.pgm", ChartTop());
    WritePng(dir_ / "chart.png", ChartTop());
  }

  test_env::TempDir dir_;
};

TEST_F(WatchTest, ThreeTransmissionsBecomeThreePicturesWithTheirRecords) {
  // A gqrx recording: its name says when it began.
  const std::string recording = dir_ / "gqrx_20251025_074804_7880000.wav";
  const ProgramResult made =
      Generate({dir_ / "chart.pgm", dir_ / "chart.pgm", dir_ / "chart.pgm@lpm=60,stop-tone=200",
                "-o", recording, "--phasing-s", "10", "--gap-s", "30", "--snr", "20"},
               dir_.path());
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string archive = dir_ / "archive";
  const ProgramResult watched =
      RunOrvex({"watch", recording, "--archive", archive, "--label", "DWD"}, dir_.path());
  ASSERT_EQ(watched.exit_code, 0) << watched.err;

  // The day folder and latest.json, nothing else.
  EXPECT_EQ(FilesIn(archive), (std::vector<std::string>{"2025-10-25", "latest.json"}));
  const std::vector<std::string> files = FilesIn(archive + "/2025-10-25");
  ASSERT_EQ(files.size(), 6u) << watched.err;
  std::vector<std::string> records;
  for (const std::string& name : files)
    if (name.ends_with(".json")) records.push_back(name);
  ASSERT_EQ(records.size(), 3u);
  const int lpm[] = {120, 120, 60};
  std::string previous_start;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const nlohmann::json record = ReadJson(archive + "/2025-10-25/" + records[i]);
    EXPECT_EQ(record["lpm"], lpm[i]) << records[i];
    EXPECT_EQ(record["ioc"], 576);
    EXPECT_EQ(record["stop"], "stop tone");
    EXPECT_EQ(record["label"], "DWD");
    EXPECT_EQ(record["time_from"], "file name");
    EXPECT_EQ(record["source"], "gqrx_20251025_074804_7880000.wav");
    EXPECT_GE(record["quality"].get<double>(), 0.9);
    EXPECT_GT(record["start"].get<std::string>(), previous_start);
    previous_start = record["start"];
    const std::string picture = record["picture"];
    EXPECT_EQ(picture, records[i].substr(0, records[i].size() - 5) + ".png");
    EXPECT_TRUE(std::regex_match(picture, std::regex(R"(\d{6}Z_DWD\.png)"))) << picture;
    EXPECT_GE(ShareAsSent(archive + "/2025-10-25/" + picture, dir_ / "chart.png", dir_.path()),
              0.90)
        << picture;
  }
  // The first began 2 s of hiss into the recording, with its start tone.
  EXPECT_GE(ReadJson(archive + "/2025-10-25/" + records[0])["start"], "2025-10-25T07:48:06Z");
  EXPECT_LE(ReadJson(archive + "/2025-10-25/" + records[0])["start"], "2025-10-25T07:48:12Z");
  const nlohmann::json latest = ReadJson(archive + "/latest.json");
  EXPECT_EQ(latest["record"], "2025-10-25/" + records[2]);
  EXPECT_NE(watched.err.find("orvex watch: 3 pictures saved"), std::string::npos) << watched.err;
}

// At 60 lpm the receiver samples the frequency too seldom to hear the
// usual 450 Hz stop tone and listens for 200 Hz; a 60 lpm chart that ends
// with 450 Hz, and the chart that follows it 20 s later, are still two
// pictures, each ended by its stop tone.
TEST_F(WatchTest, ASixtyLpmChartEndsAtTheUsualStopToneToo) {
  const std::string recording = dir_ / "two.wav";
  const ProgramResult made =
      Generate({dir_ / "chart.pgm@lpm=60", dir_ / "chart.pgm", "-o", recording, "--phasing-s", "10",
                "--gap-s", "20", "--snr", "20"},
               dir_.path());
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string archive = dir_ / "archive";
  const ProgramResult watched = RunOrvex(
      {"watch", recording, "--archive", archive, "--start", "2027-01-04T06:00:00Z"}, dir_.path());
  ASSERT_EQ(watched.exit_code, 0) << watched.err;
  std::vector<std::string> records;
  for (const std::string& name : FilesIn(archive + "/2027-01-04"))
    if (name.ends_with(".json")) records.push_back(name);
  ASSERT_EQ(records.size(), 2u) << watched.err;
  const int lpm[] = {60, 120};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const nlohmann::json record = ReadJson(archive + "/2027-01-04/" + records[i]);
    EXPECT_EQ(record["lpm"], lpm[i]) << records[i];
    EXPECT_EQ(record["stop"], "stop tone") << records[i];
    EXPECT_GE(ShareAsSent(archive + "/2027-01-04/" + record["picture"].get<std::string>(),
                          dir_ / "chart.png", dir_.path()),
              0.90)
        << records[i];
  }
}

TEST_F(WatchTest, AFadeKeepsTheChartWholeALongerSilenceEndsIt) {
  struct Case {
    const char* seconds;
    const char* stop;
    bool whole;
  };
  for (const Case c : {Case{"20", "stop tone", true}, Case{"45", "signal lost", false}}) {
    const std::string recording = dir_ / (std::string("fade") + c.seconds + ".wav");
    const ProgramResult made =
        Generate({dir_ / "chart.pgm", "-o", recording, "--phasing-s", "10", "--snr", "20",
                  "--dropout-at-s", "40", "--dropout-s", c.seconds},
                 dir_.path());
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const std::string archive = dir_ / (std::string("archive") + c.seconds);
    const ProgramResult watched = RunOrvex(
        {"watch", recording, "--archive", archive, "--start", "2025-10-25T07:00:00Z"}, dir_.path());
    ASSERT_EQ(watched.exit_code, 0) << watched.err;
    // The first picture: the whole chart through the fade, or what came
    // before a longer one. (What the chart sends after that is a picture
    // of its own: its black margin is taken for black phasing lines.)
    const std::vector<std::string> files = FilesIn(archive + "/2025-10-25");
    ASSERT_GE(files.size(), 2u) << c.seconds << " s: " << watched.err;
    if (c.whole) {
      EXPECT_EQ(files.size(), 2u) << watched.err;
    }
    const nlohmann::json record = ReadJson(archive + "/2025-10-25/" + files[0]);
    EXPECT_EQ(record["stop"], c.stop) << watched.err;
    const int chart_rows = 240 * 5 / 16;  // 5:12 on a VGA: 16 lines give 5 rows
    if (c.whole) {
      EXPECT_GE(record["rows"], chart_rows);
    } else {
      EXPECT_LT(record["rows"], chart_rows);
    }
    EXPECT_EQ(record["time_from"], "option");
    EXPECT_NE(watched.err.find("orvex watch: fade: no signal at row"), std::string::npos)
        << watched.err;
  }
}

TEST_F(WatchTest, ARecordingWithoutATransmissionWritesNothing) {
  // The receiver's hiss alone: a generator's picture with no rows is not
  // to be had, so the hiss is written here.
  const std::string recording = dir_ / "hiss.wav";
  const ProgramResult made =
      RunProgram({kPython, "-c",
                  "import random, struct, wave\n"
                  "w = wave.open('" +
                      recording +
                      "', 'wb')\n"
                      "w.setnchannels(1); w.setsampwidth(2); w.setframerate(11025)\n"
                      "r = random.Random(1)\n"
                      "w.writeframes(b''.join(struct.pack('<h', int(r.gauss(0, 1600))) for _ in "
                      "range(11025 * 60)))\n"},
                 dir_.path());
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string archive = dir_ / "archive";
  const ProgramResult watched = RunOrvex({"watch", recording, "--archive", archive}, dir_.path());
  EXPECT_EQ(watched.exit_code, 1);
  EXPECT_NE(watched.err.find("no transmission in the recording; nothing written"),
            std::string::npos)
      << watched.err;
  EXPECT_TRUE(FilesIn(archive).empty());
}

TEST_F(WatchTest, AnArchiveThatCannotBeWrittenIsToldAtTheStart) {
  std::ofstream(dir_ / "a-file") << "not a directory";
  const ProgramResult into_file =
      RunOrvex({"watch", "transmitter", "--archive", dir_ / "a-file"}, dir_.path());
  EXPECT_EQ(into_file.exit_code, 1);
  EXPECT_NE(into_file.err.find("is not a directory"), std::string::npos) << into_file.err;
  std::filesystem::create_directory(dir_ / "locked");
  chmod((dir_ / "locked").c_str(), 0555);
  if (access((dir_ / "locked").c_str(), W_OK) == 0) GTEST_SKIP() << "root writes anywhere";
  const ProgramResult locked =
      RunOrvex({"watch", "transmitter", "--archive", dir_ / "locked"}, dir_.path());
  EXPECT_EQ(locked.exit_code, 1);
  EXPECT_NE(locked.err.find("cannot be written"), std::string::npos) << locked.err;
}

// The lines of the README's ```sh blocks in the section `heading`.
std::vector<std::string> ReadmeLines(const std::string& heading) {
  std::istringstream in(ReadWholeFile(std::string(ORVEX_SOURCE_DIR) + "/README.md"));
  std::vector<std::string> lines;
  bool inside = false;
  bool in_block = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) inside = line == heading;
    if (!inside) continue;
    if (line.starts_with("```")) {
      in_block = line == "```sh";
      continue;
    }
    if (in_block && !line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST_F(WatchTest, TheReadmesExampleRuns) {
  const std::vector<std::string> lines = ReadmeLines("## The unattended station");
  ASSERT_GE(lines.size(), 2u);
  std::filesystem::create_directories(dir_ / "build/src");
  std::filesystem::create_symlink(ORVEX_PROGRAM, dir_ / "build/src/orvex");
  std::filesystem::create_symlink(std::string(ORVEX_SOURCE_DIR) + "/tools", dir_ / "tools");
  for (const std::string& line : lines) {
    // The recording's lines; the live run and the service are the service's.
    if (line.find("night.wav") == std::string::npos) continue;
    const ProgramResult result =
        RunProgram({"/bin/sh", "-c", "cd '" + dir_.path() + "' && " + line}, dir_.path());
    EXPECT_EQ(result.exit_code, 0) << line << "\n" << result.err;
  }
  const std::vector<std::string> days = FilesIn(dir_ / "fax");
  ASSERT_FALSE(days.empty());
  EXPECT_EQ(days.back(), "latest.json");
}

}  // namespace
}  // namespace orvex::test

namespace orvex::test {
namespace {

// The service file as systemd reads it, with the program where the build
// has it.
TEST(WatchService, TheServiceFileVerifies) {
  const std::string analyze = "/usr/bin/systemd-analyze";
  if (access(analyze.c_str(), X_OK) != 0) GTEST_SKIP() << "no systemd-analyze here";
  test_env::TempDir dir;
  std::string unit = ReadWholeFile(std::string(ORVEX_SOURCE_DIR) + "/contrib/orvex-watch.service");
  ASSERT_NE(unit.find("Restart=on-failure"), std::string::npos);
  ASSERT_NE(unit.find("User=orvex"), std::string::npos);
  const std::string installed = "/usr/local/bin/orvex";
  ASSERT_NE(unit.find(installed), std::string::npos);
  unit.replace(unit.find(installed), installed.size(), ORVEX_PROGRAM);
  std::ofstream(dir / "orvex-watch.service") << unit;
  const ProgramResult verified =
      RunProgram({analyze, "verify", dir / "orvex-watch.service"}, dir.path());
  EXPECT_EQ(verified.exit_code, 0) << verified.err;
  EXPECT_EQ(verified.err, "");
}

}  // namespace
}  // namespace orvex::test
