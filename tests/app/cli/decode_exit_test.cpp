// Every way a decode ends, and what it leaves: the picture whole under its
// name, or no file at all, and never the temporary file it writes first.
// The signals a person, `timeout`, a cron job or a closed terminal send
// (SIGINT, SIGTERM, SIGHUP) and a closed standard error (SIGPIPE) end it as
// Ctrl+C does, keeping the picture received so far.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "decode_process.h"
#include "program_run.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

constexpr char kRate[] = "11025";

// Temporary outputs are hidden files named ".orvex-...".
bool NoTemporaryFile(const std::string& dir) {
  for (const std::string& name : FilesIn(dir))
    if (name.starts_with(".orvex-")) return false;
  return true;
}

// How a decode's end is brought about.
enum class Ending {
  kNormal,       // the input ends after the stop tone
  kNoStartTone,  // nothing the receiver waits for is in the input
  kReadError,    // reading the input fails
  kWriteError,   // writing the picture fails (the file size limit)
  kSignal,       // a stop signal while receiving
  kClosedErrors  // standard error's reader goes away while receiving
};

struct ExitCase {
  const char* name;
  Ending ending;
  int signal_number = 0;
  int exit_code = 0;
  bool picture = true;  // the output is there, whole
  const char* says = "";
  bool stopped = false;  // before the end of the transmission
};

// The rows of the whole transmission (start tone, phasing, chart, stop
// tone) as auto receives it: 5:12 for its 300 Hz start tone.
constexpr std::size_t kWholeReceptionRows = 257;

void PrintTo(const ExitCase& c, std::ostream* out) {
  *out << c.name;
}

class DecodeExit : public ::testing::TestWithParam<ExitCase> {
 protected:
  void SetUp() override {
    std::vector<std::string> transmit{"transmit", "chart", "-o",     "-",
                                      "--lpm",    "240",   "--seed", "1"};
    if (GetParam().ending == Ending::kNoStartTone) {
      // A flat grey without start tone or phasing (the chart's line-start
      // marker would be phasing enough): nothing tells where it begins.
      IndexedPicture grey = ChartTop();
      grey.pixels = receiver::UniformPicture(640, 40, 8);
      WritePng(dir_ / "grey.png", grey);
      transmit[1] = dir_ / "grey.png";
      for (const char* word : {"--start-tone", "off", "--phasing", "none"})
        transmit.push_back(word);
    }
    const ProgramResult sent = RunOrvex(transmit, dir_.path());
    ASSERT_EQ(sent.exit_code, 0) << sent.err;
    audio_ = sent.out;
  }

  // Through the squarer, whose stop tone ends the whole reception after
  // kWholeReceptionRows.
  std::vector<std::string> Decode(const std::string& input) const {
    return {"decode", input, "--rate", kRate, "-o", dir_ / "out.gif", "--interface", "squarer"};
  }

  // Runs the decode the case asks for; its wait status.
  int Run(const ExitCase& c, std::string& errors) {
    if (c.ending == Ending::kReadError) {
      // Reading the process's own memory from address 0 fails with EIO.
      const ProgramResult r = RunOrvex(Decode("/proc/self/mem"), dir_.path());
      errors = r.err;
      return r.exit_code << 8;
    }
    if (c.ending == Ending::kWriteError) {
      std::FILE* raw = std::fopen((dir_ / "fax.raw").c_str(), "wb");
      std::fwrite(audio_.data(), 1, audio_.size(), raw);
      std::fclose(raw);
      // A write past the file size limit fails with EFBIG (SIGXFSZ
      // ignored), as on a full disk.
      std::string line = "trap '' XFSZ; ulimit -f 4; exec " + std::string(ORVEX_PROGRAM);
      for (const std::string& word : Decode(dir_ / "fax.raw"))
        line += " '" + word + "'";
      const ProgramResult r = RunProgram({"/bin/sh", "-c", line}, dir_.path());
      errors = r.err;
      return r.exit_code << 8;
    }
    DecodeProcess decode(Decode("-"), dir_.path());
    EXPECT_TRUE(decode.started());
    if (c.ending == Ending::kNormal || c.ending == Ending::kNoStartTone) {
      decode.Feed(audio_);
      decode.CloseInput();
    } else {
      // Half of the transmission; then, once the picture is coming in, the
      // stop (the pipe stays open and silent), or standard error closed and
      // the rest of the audio.
      decode.Feed(std::string_view(audio_).substr(0, audio_.size() / 2));
      EXPECT_TRUE(decode.WaitForError("receiving, line")) << decode.errors();
      if (c.ending == Ending::kSignal) {
        kill(decode.pid(), c.signal_number);
      } else {
        decode.CloseErrors();
        decode.Feed(std::string_view(audio_).substr(audio_.size() / 2));
        decode.CloseInput();
      }
    }
    const int status = decode.Wait();
    errors = decode.errors();
    return status;
  }

  test_env::TempDir dir_;
  std::string audio_;  // raw 16-bit PCM at kRate
};

TEST_P(DecodeExit, LeavesTheWholePictureOrNothing) {
  const ExitCase& c = GetParam();
  std::string errors;
  const int status = Run(c, errors);
  ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status << ": " << errors;
  EXPECT_EQ(WEXITSTATUS(status), c.exit_code) << errors;
  EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
  EXPECT_TRUE(NoTemporaryFile(dir_.path())) << ::testing::PrintToString(FilesIn(dir_.path()));
  const bool there = std::filesystem::exists(dir_ / "out.gif");
  EXPECT_EQ(there, c.picture);
  if (there) {
    const std::size_t rows = ReadBack(dir_ / "out.gif").pixels.height();
    EXPECT_GT(rows, 20u);
    if (c.stopped) {
      EXPECT_LT(rows, kWholeReceptionRows);
    } else {
      EXPECT_EQ(rows, kWholeReceptionRows);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DecodeExit,
    ::testing::Values(ExitCase{"Normal", Ending::kNormal, 0, 0, true, "stop tone heard"},
                      ExitCase{"NoStartTone", Ending::kNoStartTone, 0, 1, false,
                               "no start tone heard"},
                      ExitCase{"ReadError", Ending::kReadError, 0, 1, false, "Input/output error"},
                      ExitCase{"WriteError", Ending::kWriteError, 0, 1, false, "disk full (101)"},
                      ExitCase{"Sigint", Ending::kSignal, SIGINT, 0, true, "stopped", true},
                      ExitCase{"Sigterm", Ending::kSignal, SIGTERM, 0, true, "stopped", true},
                      ExitCase{"Sighup", Ending::kSignal, SIGHUP, 0, true, "stopped", true},
                      // Nothing more can be said once standard error is gone.
                      ExitCase{"ClosedStandardError", Ending::kClosedErrors, 0, 0, true, "", true}),
    [](const ::testing::TestParamInfo<ExitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvex::test
