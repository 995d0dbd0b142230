// orvex show as a person uses it: in a terminal (tmux, keys sent to the
// pane) and in a window (Xvfb, keys sent with xdotool, the window captured
// as PNGs into the test output directory). These run the real program on
// the host's clock, so they wait for what the program shows, each wait with
// a deadline.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "settings/settings_record.h"
#include "support/headless_station.h"
#include "support/picture_fixtures.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

using test::ProgramResult;
using test::RunOrvex;
using test_env::TempDir;

constexpr auto kDeadline = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(100);
// A PNG of an empty (one-colour) screen is a few hundred bytes.
constexpr std::size_t kBlankScreenBytes = 600;
// Polls that a capture must stay the same after a long drawing (3 s).
constexpr int kLongDrawingPolls = 30;

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Waits until `done` says so; false when the deadline passed first.
bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return done();
}

std::string Output(const std::string& command) {
  std::string text;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
      text += buffer;
    pclose(pipe);
  }
  return text;
}

int Shell(const std::string& command) {
  return std::system(command.c_str());
}

// The test chart as a GIF file, written by the program's own converter.
class ShowTest : public testing::Test {
 protected:
  void SetUp() override {
    test::WritePng(dir_ / "chart.png", test::ChartTop());
    ASSERT_EQ(RunOrvex({"convert", dir_ / "chart.png", chart_}, home_.path()).exit_code, 0);
  }
  std::string Settings() const { return home_ / "ORVEX.CNF"; }
  std::string Program() const { return ORVEX_PROGRAM; }

  TempDir dir_;
  TempDir home_;
  std::string chart_ = dir_ / "chart.gif";
};

TEST_F(ShowTest, TheFileMustBeAPictureThatExists) {
  EXPECT_EQ(RunOrvex({"show"}, home_.path()).exit_code, 2);
  const ProgramResult bmp = RunOrvex({"show", dir_ / "chart.bmp"}, home_.path());
  EXPECT_EQ(bmp.exit_code, 2);
  EXPECT_NE(bmp.err.find("the extension must be .fig, .gif or .tif"), std::string::npos);
  const ProgramResult missing = RunOrvex({"show", dir_ / "missing.GIF"}, home_.path());
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("File not found."), std::string::npos) << missing.err;
  EXPECT_EQ(RunOrvex({"show", chart_, "--display", "cga"}, home_.path()).exit_code, 2);
  EXPECT_EQ(RunOrvex({"show", chart_, "--lpt1", "com3"}, home_.path()).exit_code, 2);
  const ProgramResult long_name =
      RunOrvex({"show", dir_.path() + "/" + std::string(80, 'x') + ".gif"}, home_.path());
  EXPECT_EQ(long_name.exit_code, 1);
  EXPECT_NE(long_name.err.find("longer than 79 characters"), std::string::npos) << long_name.err;
}

TEST_F(ShowTest, WithNeitherAWindowNorATerminalTheViewerEndsAndSaysWhy) {
  const ProgramResult result = RunOrvex({"show", chart_, "--graphics", "headless"}, home_.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("no window to show the picture in and no terminal"), std::string::npos)
      << result.err;
  EXPECT_FALSE(std::filesystem::exists(Settings()));
}

TEST_F(ShowTest, AFileThatCannotBeReadIsToldWithItsReasonAndNothingIsWritten) {
  struct Damaged {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const std::string whole = test::ReadWholeFile(chart_);
  const std::vector<Damaged> files = {
      {"damaged.gif", "GIF89a" + whole.substr(6), "not a GIF87a file (250)"},
      {"cut.gif", whole.substr(0, whole.size() / 2), "read past the end of the file (100)"},
      {"empty.fig", "", "read past the end of the file (100)"},
  };
  for (const Damaged& d : files) {
    const std::string path = dir_ / d.name;
    std::ofstream(path, std::ios::binary) << d.bytes;
    const auto before = test::FilesIn(dir_.path());
    const ProgramResult result = RunOrvex({"show", path, "--graphics", "headless"}, home_.path());
    EXPECT_EQ(result.exit_code, 1) << d.name;
    EXPECT_EQ(result.err, "orvex show: File I/O problem, in graphics environment. " + path + ": " +
                              d.reason + "\n")
        << d.name;
    EXPECT_EQ(test::FilesIn(dir_.path()), before) << d.name;
    EXPECT_TRUE(test::FilesIn(home_.path()).empty()) << d.name;
  }
}

// The program in a tmux pane of its own: its exit code lands in a file.
class TmuxShow {
 public:
  TmuxShow(const std::string& command, const std::string& rc_file)
      : session_("orvex-show-" + std::to_string(getpid())), rc_file_(rc_file) {
    Shell("tmux kill-session -t " + session_ + " 2>/dev/null");
    Shell("tmux new-session -d -x 100 -y 20 -s " + session_ + " '" + command + "; echo $? > " +
          rc_file_ + "; sleep 60'");
  }
  ~TmuxShow() { Shell("tmux kill-session -t " + session_ + " 2>/dev/null"); }
  TmuxShow(const TmuxShow&) = delete;
  TmuxShow& operator=(const TmuxShow&) = delete;

  std::string Pane() const { return Output("tmux capture-pane -p -t " + session_); }
  void SendKeys(const std::string& keys) const {
    Shell("tmux send-keys -t " + session_ + " " + keys);
  }
  // The exit code, once the program has ended.
  std::optional<int> ExitCode() const {
    const std::string text = test::ReadWholeFile(rc_file_);
    if (text.empty()) return std::nullopt;
    return std::atoi(text.c_str());
  }

 private:
  std::string session_;
  std::string rc_file_;
};

TEST_F(ShowTest, InATerminalTheKeysReachTheViewerAndASavedPaletteIsWrittenBack) {
  if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
  const std::string rc = dir_ / "rc";
  {
    TmuxShow show(
        "ORVEX_HOME=" + home_.path() + " " + Program() + " show " + chart_ + " --graphics headless",
        rc);
    ASSERT_TRUE(WaitFor([&] { return show.Pane().find("keys typed here") != std::string::npos; }))
        << show.Pane();
    // Mirror, then the palette editor: red of colour 0 up, saved, ended; the
    // viewer ended.
    show.SendKeys("l p 1 S Enter Enter");
    ASSERT_TRUE(WaitFor([&] { return show.ExitCode().has_value(); })) << show.Pane();
    EXPECT_EQ(show.ExitCode(), 0);
  }
  const std::string settings = test::ReadWholeFile(Settings());
  ASSERT_EQ(settings.size(), sizeof(SettingsRecord));
  SettingsRecord record{};
  std::memcpy(&record, settings.data(), sizeof record);
  // The palette of the picture on show, as the editor saved it.
  RgbPalette expected = test::ReadBack(chart_).palette;
  expected[0].red = static_cast<std::uint8_t>(expected[0].red + 1);
  EXPECT_EQ(record.ColourPalette, expected);
}

TEST_F(ShowTest, InATerminalWithoutASavedPaletteTheSettingsAreNotWritten) {
  if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
  const std::string rc = dir_ / "rc";
  TmuxShow show(
      "ORVEX_HOME=" + home_.path() + " " + Program() + " show " + chart_ + " --graphics headless",
      rc);
  ASSERT_TRUE(WaitFor([&] { return show.Pane().find("keys typed here") != std::string::npos; }));
  // The palette changed but not saved ("S"), kept with Enter.
  show.SendKeys("p 1 Enter Enter");
  ASSERT_TRUE(WaitFor([&] { return show.ExitCode().has_value(); })) << show.Pane();
  EXPECT_EQ(show.ExitCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Settings()));
}

TEST_F(ShowTest, HPrintsThePictureIntoTheLpt1Wiring) {
  if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
  const std::string printed = dir_ / "chart.prn";
  TmuxShow show("ORVEX_HOME=" + home_.path() + " " + Program() + " show " + chart_ +
                    " --graphics headless --lpt1 file:" + printed,
                dir_ / "rc");
  ASSERT_TRUE(WaitFor([&] { return show.Pane().find("keys typed here") != std::string::npos; }));
  // Unidirectional, 24/216-inch spacing, then bands of 640-column lines: 240
  // rows of picture are 10 bands of three passes. The hard copy drops the
  // keys typed while it runs, so Enter waits for the whole stream.
  constexpr std::size_t kStreamBytes = 6 + 10 * 3 * (5 + 640 + 2);
  show.SendKeys("h");
  ASSERT_TRUE(WaitFor([&] { return test::ReadWholeFile(printed).size() >= kStreamBytes; }));
  show.SendKeys("Enter");
  ASSERT_TRUE(WaitFor([&] { return show.ExitCode().has_value(); })) << show.Pane();
  EXPECT_EQ(show.ExitCode(), 0);
  const std::string stream = test::ReadWholeFile(printed);
  EXPECT_EQ(stream.substr(0, 6), (std::string{27, 'U', 1, 27, '3', 24}));
  EXPECT_EQ(stream.size(), kStreamBytes);
}

TEST_F(ShowTest, AHardCopyThePrinterDoesNotTakeFailsTheCommandAndSaysWhy) {
  if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TmuxShow show("ORVEX_HOME=" + home_.path() + " " + Program() + " show " + chart_ +
                    " --graphics headless --lpt1 device:/dev/full",
                dir_ / "rc");
  ASSERT_TRUE(WaitFor([&] { return show.Pane().find("keys typed here") != std::string::npos; }));
  show.SendKeys("h");
  // The hard copy drops the keys typed while it runs: Enter until the
  // viewer, back after the failed hard copy, ends.
  ASSERT_TRUE(WaitFor([&] {
    show.SendKeys("Enter");
    return show.ExitCode().has_value();
  })) << show.Pane();
  EXPECT_EQ(show.ExitCode(), 1);
  EXPECT_NE(show.Pane().find("the printer on LPT1 failed: /dev/full: No space left on device"),
            std::string::npos)
      << show.Pane();
}

TEST_F(ShowTest, OnAnEgaThePaletteAndZoomKeysDoNothingAndTheViewerEnds) {
  if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
  TmuxShow show("ORVEX_HOME=" + home_.path() + " " + Program() + " show " + chart_ +
                    " --display ega --graphics headless",
                dir_ / "rc");
  ASSERT_TRUE(WaitFor([&] { return show.Pane().find("keys typed here") != std::string::npos; }));
  show.SendKeys("p z l Enter");
  ASSERT_TRUE(WaitFor([&] { return show.ExitCode().has_value(); })) << show.Pane();
  EXPECT_EQ(show.ExitCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Settings()));
}

// A private X server for the length of a test.
class Xvfb {
 public:
  Xvfb() {
    const std::string fd_file = dir_ / "display";
    pid_ = Output("Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > " + fd_file +
                  " 2>/dev/null & echo $!");
    WaitFor([&] { return !test::ReadWholeFile(fd_file).empty(); });
    const std::string number = test::ReadWholeFile(fd_file);
    if (!number.empty()) display_ = ":" + number.substr(0, number.find('\n'));
  }
  ~Xvfb() {
    if (!pid_.empty()) Shell("kill " + pid_.substr(0, pid_.find('\n')));
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& display() const { return display_; }

 private:
  TempDir dir_;
  std::string pid_;
  std::string display_;
};

TEST_F(ShowTest, InAWindowTheViewerShowsThePictureAndTakesTheKeys) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
  Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  // Under AddressSanitizer the program's leak report at exit would be about
  // the system's libraries behind a window (D-Bus, the X drivers), which
  // leave allocations behind: not checked here.
  const std::string env =
      "DISPLAY=" + x.display() + " ORVEX_HOME=" + home_.path() + " ASAN_OPTIONS=detect_leaks=0 ";
  const std::string rc = dir_ / "rc";
  Shell("(" + env + Program() + " show " + chart_ + " --graphics window; echo $? > " + rc +
        ") >/dev/null 2>&1 &");
  std::string window;
  ASSERT_TRUE(WaitFor([&] {
    window = Output(env + "xdotool search --name '^ORVEX$' 2>/dev/null");
    return !window.empty();
  }));
  window = window.substr(0, window.find('\n'));
  const std::string out = test::TestOutputDir();
  std::filesystem::create_directories(out);
  // Each capture of the screen (the window on it) once the window shows
  // something new since the capture before and has settled: the same for
  // `quiet` polls in a row. A long drawing (the enlargement) shows only
  // when it is done, as the window is refreshed while the program waits:
  // until then the window holds still for a second or so.
  std::string previous;
  const auto capture = [&](const std::string& name, int quiet = 1) {
    const std::string path = out + "/" + name + ".png";
    std::string last;
    int same = 0;
    const bool settled = WaitFor([&] {
      Shell(env + "import -window root " + path + " 2>/dev/null");
      const std::string now = test::ReadWholeFile(path);
      same = now.size() > kBlankScreenBytes && now != previous && now == last ? same + 1 : 0;
      last = now;
      return same >= quiet;
    });
    previous = last;
    return settled;
  };
  const auto keys = [&](const std::string& k) {
    Shell(env + "xdotool key --window " + window + " " + k);
  };
  EXPECT_TRUE(capture("show_window_start"));
  keys("Left Left Left Left");
  EXPECT_TRUE(capture("show_window_shifted"));
  keys("z Right Right Down Down");
  EXPECT_TRUE(capture("show_window_zoom_box"));
  keys("Return");
  EXPECT_TRUE(capture("show_window_enlargement", kLongDrawingPolls));
  keys("Return");
  EXPECT_TRUE(capture("show_window_palette_menu"));
  keys("shift+F6");
  EXPECT_TRUE(capture("show_window_palette_preset"));
  keys("Escape");
  EXPECT_TRUE(capture("show_window_after_zoom"));
  keys("Return");
  ASSERT_TRUE(WaitFor([&] { return !test::ReadWholeFile(rc).empty(); }));
  EXPECT_EQ(std::atoi(test::ReadWholeFile(rc).c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(Settings()));
}

}  // namespace
}  // namespace orvex
