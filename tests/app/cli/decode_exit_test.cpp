// Every way a decode ends, and what it leaves: the picture whole under its
// name, or no file at all, and never the temporary file it writes first.
// The signals a person, `timeout`, a cron job or a closed terminal send
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1) end it as Ctrl+C does, keeping
// the picture received so far, also when the input is a named FIFO whose
// writer stays open and silent. A closed standard error only silences the
// progress: the whole transmission is received. A closed standard output
// that carries the picture ends the reception; the picture received is kept
// under its date and time.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "decode_process.h"
#include "program_run.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

constexpr char kRate[] = "11025";

// A picture named after the date and time: DDMMHHMM and the extension.
bool IsDefaultName(const std::string& name, const std::string& extension) {
  return std::regex_match(name, std::regex("[0-9]{8}\\" + extension));
}

// Temporary outputs are hidden files named ".orvex-...".
bool NoTemporaryFile(const std::string& dir) {
  for (const std::string& name : FilesIn(dir))
    if (name.starts_with(".orvex-")) return false;
  return true;
}

// How a decode's end is brought about.
enum class Ending {
  kNormal,          // the input ends after the stop tone
  kNoStartTone,     // nothing the receiver waits for is in the input
  kReadError,       // reading the input fails
  kWriteError,      // writing the picture fails (the file size limit)
  kSignal,          // a stop signal while receiving
  kFifoSignal,      // the same with a named FIFO for input
  kClosedErrors,    // standard error's reader goes away while receiving
  kStandardOutput,  // the picture onto standard output (-o -)
  kClosedOutput     // standard output's reader goes away while receiving
};

// Where the picture is to be found.
enum class PictureAt {
  kNowhere,
  kOutput,          // out.gif
  kStandardOutput,  // what the decode wrote on standard output
  kDefaultName,     // DDMMHHMM.GIF in the decode's directory
};

struct ExitCase {
  const char* name;
  Ending ending;
  int signal_number = 0;
  int exit_code = 0;
  PictureAt picture = PictureAt::kOutput;  // there, whole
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
    const bool to_standard_output =
        GetParam().ending == Ending::kStandardOutput || GetParam().ending == Ending::kClosedOutput;
    if (to_standard_output)
      return {"decode", input,      "--rate", kRate,         "-o",
              "-",      "--format", "gif",    "--interface", "squarer"};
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
    DecodeProcessOptions options{.fifo = {}, .catch_output = true, .directory = dir_.path()};
    std::string input = "-";
    if (c.ending == Ending::kFifoSignal) {
      input = dir_ / "fifo";
      EXPECT_EQ(mkfifo(input.c_str(), 0600), 0);
      options.fifo = input;
    }
    DecodeProcess decode(Decode(input), dir_.path(), options);
    EXPECT_TRUE(decode.started());
    if (c.ending == Ending::kNormal || c.ending == Ending::kNoStartTone ||
        c.ending == Ending::kStandardOutput) {
      decode.Feed(audio_);
      decode.CloseInput();
    } else {
      // Half of the transmission; then, once the picture is coming in, the
      // stop (the pipe or FIFO stays open and silent), or standard error
      // closed and the rest of the audio, or standard output closed.
      decode.Feed(std::string_view(audio_).substr(0, audio_.size() / 2));
      EXPECT_TRUE(decode.WaitForError("receiving, line")) << decode.errors();
      if (c.ending == Ending::kSignal || c.ending == Ending::kFifoSignal) {
        kill(decode.pid(), c.signal_number);
      } else if (c.ending == Ending::kClosedOutput) {
        decode.CloseOutput();
      } else {
        decode.CloseErrors();
        decode.Feed(std::string_view(audio_).substr(audio_.size() / 2));
        decode.CloseInput();
      }
    }
    const int status = decode.Wait();
    errors = decode.errors();
    output_ = decode.output();
    return status;
  }

  // The picture where the case says it is; empty when it is not there.
  std::string PictureFile(PictureAt at) {
    switch (at) {
      case PictureAt::kNowhere:
        return {};
      case PictureAt::kOutput:
        return dir_ / "out.gif";
      case PictureAt::kStandardOutput: {
        if (output_.empty()) return {};
        std::FILE* file = std::fopen((dir_ / "stdout.gif").c_str(), "wb");
        std::fwrite(output_.data(), 1, output_.size(), file);
        std::fclose(file);
        return dir_ / "stdout.gif";
      }
      case PictureAt::kDefaultName:
        for (const std::string& name : FilesIn(dir_.path()))
          if (IsDefaultName(name, ".GIF")) return dir_ / name;
        return {};
    }
    return {};
  }

  test_env::TempDir dir_;
  std::string audio_;   // raw 16-bit PCM at kRate
  std::string output_;  // what the decode wrote on standard output
};

TEST_P(DecodeExit, LeavesTheWholePictureOrNothing) {
  const ExitCase& c = GetParam();
  std::string errors;
  const int status = Run(c, errors);
  ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status << ": " << errors;
  EXPECT_EQ(WEXITSTATUS(status), c.exit_code) << errors;
  EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
  EXPECT_TRUE(NoTemporaryFile(dir_.path())) << ::testing::PrintToString(FilesIn(dir_.path()));
  EXPECT_EQ(std::filesystem::exists(dir_ / "out.gif"), c.picture == PictureAt::kOutput);
  const std::string picture = PictureFile(c.picture);
  const bool there = !picture.empty() && std::filesystem::exists(picture);
  EXPECT_EQ(there, c.picture != PictureAt::kNowhere) << errors;
  if (c.picture != PictureAt::kDefaultName) {
    // Nothing is left under a date and time but a picture that has nowhere else to go.
    for (const std::string& name : FilesIn(dir_.path()))
      EXPECT_FALSE(IsDefaultName(name, ".GIF")) << name;
  }
  if (there) {
    const std::size_t rows = ReadBack(picture).pixels.height();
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
    ::testing::Values(
        ExitCase{"Normal", Ending::kNormal, 0, 0, PictureAt::kOutput, "stop tone heard"},
        ExitCase{"NoStartTone", Ending::kNoStartTone, 0, 1, PictureAt::kNowhere,
                 "no start tone heard"},
        ExitCase{"ReadError", Ending::kReadError, 0, 1, PictureAt::kNowhere, "Input/output error"},
        ExitCase{"WriteError", Ending::kWriteError, 0, 1, PictureAt::kNowhere, "disk full (101)"},
        ExitCase{"Sigint", Ending::kSignal, SIGINT, 0, PictureAt::kOutput, "stopped", true},
        ExitCase{"Sigterm", Ending::kSignal, SIGTERM, 0, PictureAt::kOutput, "stopped", true},
        ExitCase{"Sighup", Ending::kSignal, SIGHUP, 0, PictureAt::kOutput, "stopped", true},
        ExitCase{"Sigquit", Ending::kSignal, SIGQUIT, 0, PictureAt::kOutput, "stopped", true},
        ExitCase{"Sigusr1", Ending::kSignal, SIGUSR1, 0, PictureAt::kOutput, "stopped", true},
        ExitCase{"FifoSigterm", Ending::kFifoSignal, SIGTERM, 0, PictureAt::kOutput, "stopped",
                 true},
        ExitCase{"FifoSigusr1", Ending::kFifoSignal, SIGUSR1, 0, PictureAt::kOutput, "stopped",
                 true},
        // Nothing more can be said once standard error is gone, and the
        // reception goes on to the end of the transmission.
        ExitCase{"ClosedStandardError", Ending::kClosedErrors, 0, 0, PictureAt::kOutput, ""},
        ExitCase{"StandardOutput", Ending::kStandardOutput, 0, 0, PictureAt::kStandardOutput,
                 "stop tone heard"},
        ExitCase{"ClosedStandardOutput", Ending::kClosedOutput, 0, 1, PictureAt::kDefaultName,
                 "standard output was closed; the picture received is kept as", true}),
    [](const ::testing::TestParamInfo<ExitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvex::test
