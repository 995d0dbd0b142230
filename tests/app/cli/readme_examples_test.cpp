// The examples a user is told to type, run as they stand: every command in
// the README's usage section that runs unattended, in order, in one
// directory (with
// `build/src/orvex` there, the received chart in `demo/` as `make demo`
// leaves it, and an `rtl_fm` that sends the test chart), and the examples
// of `orvex decode --help`. Each must succeed and make the files it names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

// The lines of the ```sh blocks between `from` and the next "## " heading.
std::vector<std::string> ShellLines(const std::string& text, const std::string& from) {
  std::vector<std::string> lines;
  std::istringstream in(text.substr(text.find(from)));
  std::string line;
  bool started = false;
  bool in_block = false;
  while (std::getline(in, line)) {
    if (line.starts_with("## ")) {
      if (started) break;
      started = true;
    }
    if (line.starts_with("```")) {
      in_block = line == "```sh";
      continue;
    }
    if (in_block && !line.empty()) lines.push_back(line);
  }
  return lines;
}

// The lines under "Examples:" in a help text, each without its indent.
std::vector<std::string> HelpExamples(const std::string& help) {
  std::vector<std::string> lines;
  std::istringstream in(help.substr(help.find("Examples:\n") + 10));
  std::string line;
  while (std::getline(in, line) && line.starts_with("  "))
    lines.push_back(line.substr(2));
  return lines;
}

// The station itself and its screens (show, capture, calibrate, ...) want a
// person at a terminal or a window; their terminal and window tests run
// them. A line is for scripts when every orvex in it runs a script command.
bool Interactive(const std::string& line) {
  static const std::set<std::string> kForScripts{
      "decode", "convert", "transmit", "compare", "print", "--help", "-h", "--version", "-V"};
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].ends_with("orvex")) continue;
    if (i + 1 == words.size() || !kForScripts.contains(words[i + 1])) return true;
  }
  return false;
}

// What a line says it writes: the word after -o (unless -), convert's OUT.
std::vector<std::string> Outputs(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  std::vector<std::string> outputs;
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == "-o" && words[i + 1] != "-") outputs.push_back(words[i + 1]);
  for (std::size_t i = 0; i + 2 < words.size(); ++i)
    if (words[i].ends_with("orvex") && words[i + 1] == "convert") outputs.push_back(words[i + 3]);
  return outputs;
}

class ReadmeExamples : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "build/src");
    std::filesystem::create_symlink(ORVEX_PROGRAM, dir_ / "build/src/orvex");
    std::filesystem::create_directories(dir_ / "bin");
    // An SDR stand-in: 11025 Hz of raw PCM on standard output.
    std::ofstream(dir_ / "bin/rtl_fm")
        << "#!/bin/sh\nexec '" << ORVEX_PROGRAM << "' transmit chart -o - --lpm 240 --seed 1\n";
    chmod((dir_ / "bin/rtl_fm").c_str(), 0755);
    std::filesystem::create_directories(dir_ / "demo");
    WritePng(dir_ / "demo/chart.png", ChartTop());
    ASSERT_EQ(RunOrvex({"convert", dir_ / "demo/chart.png", dir_ / "demo/chart.gif"}, dir_.path())
                  .exit_code,
              0);
  }

  void RunLine(const std::string& line) {
    const ProgramResult result =
        RunProgram({"/bin/sh", "-c",
                    "cd '" + dir_.path() + "' && PATH='" + (dir_ / "bin") + "':\"$PATH\" " + line},
                   dir_.path());
    EXPECT_EQ(result.exit_code, 0) << line << "\n" << result.err;
    for (const std::string& output : Outputs(line))
      EXPECT_TRUE(std::filesystem::exists(dir_ / output)) << line << " made no " << output;
  }

  test_env::TempDir dir_;
};

TEST_F(ReadmeExamples, EveryUsageExampleRuns) {
  std::ifstream file(std::string(ORVEX_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<std::string> lines = ShellLines(text.str(), "## Usage");
  ASSERT_GE(lines.size(), 10u);
  for (const std::string& line : lines)
    if (!Interactive(line)) RunLine(line);
  // The decode without -o: one picture named after the date and time.
  int named = 0;
  for (const std::string& name : FilesIn(dir_.path()))
    named += name.size() == 12 && name.ends_with(".FIG");
  EXPECT_EQ(named, 1);

  const ProgramResult help = RunOrvex({"decode", "--help"}, dir_.path());
  const std::vector<std::string> examples = HelpExamples(help.out);
  ASSERT_EQ(examples.size(), 3u) << help.out;
  for (std::string example : examples) {
    for (std::size_t at = example.find("orvex "); at != std::string::npos;
         at = example.find("orvex ", at + 16))
      example.replace(at, 6, "build/src/orvex ");
    RunLine(example);
  }
}

}  // namespace
}  // namespace orvex::test
