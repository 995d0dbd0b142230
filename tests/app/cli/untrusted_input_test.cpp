// The station against what it is handed from outside: names that lead to
// devices, FIFOs and links, a disk that fills up, damaged and hostile
// settings and wiring files, pictures that declare a huge size, printers
// that fail, a second station on the same directory. One row per attack:
// what was given, what the station did before it was mended, and what it
// does now (the row's check).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/station/page_picture.h"
#include "app/station/station_printer.h"
#include "files/file_driver.h"
#include "platform/dos/printer_wiring.h"
#include "platform/dos/station_lock.h"
#include "platform/pc/scan_codes.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "program_run.h"
#include "screen/display_driver.h"
#include "screen/hard_copy_hook.h"
#include "screen/image_file_hooks.h"
#include "screen/image_viewer.h"
#include "screen/screen_state.h"
#include "settings/buffer_path.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"
#include "support/file_size_limit.h"
#include "support/headless_station.h"
#include "support/picture_fixtures.h"

namespace orvex::test {
namespace {

using test_env::TempDir;

constexpr std::uint8_t kFig = 1;

struct Attack {
  const char* name;
  const char* input;
  const char* before;
  const char* after;
  std::function<void(const TempDir& dir)> check;
};

void PrintTo(const Attack& attack, std::ostream* out) {
  *out << attack.name;
}

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::file_size(path, ignored);
}

// A FIG of the chart's top, saved by the station's own saver.
void SaveChartFig(const std::string& base) {
  HeadlessStation station;
  ASSERT_EQ(OpenScreenImage(), 0);
  WritePagePicture(ChartTop());
  ASSERT_EQ(SaveImageFile(kFig, base, 0, CurrentPalette), 0);
  CloseScreenImage();
}

// Item 1: the viewer's S on a full disk.
void ViewerSaveOnAFullDisk(const TempDir& dir) {
  SaveChartFig(dir / "CHART");
  const std::string fig = dir / "CHART.FIG";
  const std::string before = ReadWholeFile(fig);
  ASSERT_GT(before.size(), 20000u);
  {
    HeadlessStation station;
    ASSERT_EQ(OpenScreenImage(), 0);
    TheReceiverParams.SaveFormat = kFig;
    TheReceiverParams.BufferDir = dir.path() + "/";
    station.TypeText("4s");  // shifted, so the saved picture differs
    station.TypeKey(pc::keys::kEnter);
    const test_env::ScopedFileSizeLimit full_disk(20000);
    ImageViewer(fig, kFig);
    CloseScreenImage();
  }
  EXPECT_EQ(ReadWholeFile(fig), before);
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"CHART.FIG"});
}

// Item 1: print --png on a full disk.
void PaperPngOnAFullDisk(const TempDir& dir) {
  WritePng(dir / "chart.png", ChartTop());
  const std::string paper = dir / "paper.png";
  ASSERT_EQ(
      RunOrvex({"print", dir / "chart.png", "-o", dir / "chart.prn", "--png", paper}, dir.path())
          .exit_code,
      0);
  const std::string before = ReadWholeFile(paper);
  ASSERT_GT(before.size(), 1024u);
  // The stream printed before, drawn again: only the PNG is written.
  const ProgramResult run =
      RunProgram(test_env::WithFullDisk(2, ORVEX_PROGRAM,
                                        {"print", "--render", dir / "chart.prn", "--png", paper}),
                 dir.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("disk full (101)"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWholeFile(paper), before);
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"chart.png", "chart.prn", "paper.png"}));
}

// A reader of a FIFO, as a printer or a pipeline takes what comes. It is
// there before the program opens the FIFO, and takes everything until the
// program has closed it.
class FifoReader {
 public:
  explicit FifoReader(std::string path)
      : path_(std::move(path)), fd_(open(path_.c_str(), O_RDONLY | O_NONBLOCK)) {
    thread_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) break;
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) bytes_.append(buffer, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
      }
    });
  }
  ~FifoReader() {
    Bytes();
    close(fd_);
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // What came. A program that never opened the FIFO leaves it empty: a
  // writer of the test's own comes and goes, so that the reader ends.
  const std::string& Bytes() {
    if (thread_.joinable()) {
      close(open(path_.c_str(), O_WRONLY | O_NONBLOCK));
      thread_.join();
    }
    return bytes_;
  }

 private:
  std::string path_;
  int fd_;
  std::string bytes_;
  std::thread thread_;
};

bool IsFifo(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Item 1: print -o into a FIFO, as into a printer device.
void PrintIntoAFifo(const TempDir& dir) {
  WritePng(dir / "chart.png", ChartTop());
  const std::string fifo = dir / "lp0";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoReader printer(fifo);
  const ProgramResult run = RunOrvex({"print", dir / "chart.png", "-o", fifo}, dir.path());
  const std::string& printed = printer.Bytes();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(printed.substr(0, 6), std::string("\x1bU\x01\x1b"
                                              "3\x18",
                                              6));
  EXPECT_GT(printed.size(), 10000u);
  EXPECT_TRUE(IsFifo(fifo));
}

// Item 1: a picture converted into a FIFO (a pipeline's).
void ConvertIntoAFifo(const TempDir& dir) {
  WritePng(dir / "chart.png", ChartTop());
  const std::string fifo = dir / "pipe.gif";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoReader pipeline(fifo);
  const ProgramResult run = RunOrvex({"convert", dir / "chart.png", fifo}, dir.path());
  const std::string& picture = pipeline.Bytes();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(picture.substr(0, 6), "GIF87a");
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"chart.png", "pipe.gif"}));
}

// Item 1: a picture written through a symbolic link.
void ConvertThroughALink(const TempDir& dir) {
  WritePng(dir / "chart.png", ChartTop());
  std::filesystem::create_directory(dir / "archive");
  std::filesystem::create_symlink("archive/chart.gif", dir / "latest.gif");
  const ProgramResult run =
      RunOrvex({"convert", dir / "chart.png", dir / "latest.gif"}, dir.path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "latest.gif"));
  EXPECT_GT(SizeOf(dir / "archive/chart.gif"), 0u);
  EXPECT_EQ(FilesIn(dir / "archive"), std::vector<std::string>{"chart.gif"});
}

// Item 2: a damaged buffer path, and the scratch copy of the page.
void DamagedBufferPath(const TempDir& dir) {
  const std::string station_dir = dir / "station/";
  const test_env::ScopedEnv home("ORVEX_HOME", station_dir);
  SaveChartFig(dir / "CHART");
  std::filesystem::create_directories(dir / "a/b/c/d");
  const test_env::ScopedCurrentDir deep(dir / "a/b/c/d");
  const std::string damaged = "../../../../etc";
  EXPECT_NE(BufferPlaceFor(damaged).refusal.find("is refused"), std::string::npos);
  bool copied_to_station_dir = false;
  {
    HeadlessStation station;
    ASSERT_EQ(OpenScreenImage(), 0);
    TheReceiverParams.BufferDir = damaged;
    struct Probe {
      const std::string& station_dir;
      bool& copied_to_station_dir;
    } probe{station_dir, copied_to_station_dir};
    InstallHardCopy({[](void* context, std::uint16_t, std::uint16_t, bool, bool) {
                       auto& p = *static_cast<Probe*>(context);
                       p.copied_to_station_dir =
                           std::filesystem::exists(p.station_dir + "ORVEX.$$$");
                       return false;
                     },
                     &probe});
    station.TypeText("H");
    station.TypeKey(pc::keys::kEnter);
    EXPECT_EQ(ImageViewer(dir / "CHART.FIG", kFig), 0);
    InstallHardCopy({});
    CloseScreenImage();
  }
  EXPECT_TRUE(copied_to_station_dir);
  EXPECT_FALSE(std::filesystem::exists(dir / "etcORVEX.$$$"));
  EXPECT_EQ(FilesIn(station_dir), std::vector<std::string>{});  // removed when done
}

// Item 5: a FIFO where the settings file should be.
void FifoAsSettingsFile(const TempDir& dir) {
  WritePng(dir / "chart.png", ChartTop());
  ASSERT_EQ(mkfifo((dir / "ORVEX.CNF").c_str(), 0600), 0);
  const ProgramResult run = RunOrvex({"convert", dir / "chart.png", dir / "chart.gif"}, dir.path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("ORVEX.CNF\" is a FIFO, not a file; the built-in settings are in force"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(IsFifo(dir / "ORVEX.CNF"));
}

// Item 5: the wiring file a link to /dev/zero, or larger than any.
void EndlessWiringFile(const TempDir& dir) {
  WritePng(dir / "chart.png", ChartTop());
  std::filesystem::create_symlink("/dev/zero", dir / "orvex.ini");
  ProgramResult run = RunOrvex({"print", dir / "chart.png"}, dir.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("orvex.ini\": is a character device, not a file"), std::string::npos)
      << run.err;
  std::filesystem::remove(dir / "orvex.ini");
  std::ofstream(dir / "orvex.ini") << "# " << std::string(70000, 'x') << "\n";
  run = RunOrvex({"print", dir / "chart.png"}, dir.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("is 70003 bytes, more than the 65536 it can be"), std::string::npos)
      << run.err;
}

// Item 5: a wiring value far longer than any source's name.
void HugeWiringValue(const TempDir&) {
  receiver::StationWiring wiring;
  const std::string value(10'000'000, 'x');
  const Status error = receiver::ParseWiringText("com1=" + value + "\n", wiring);
  EXPECT_FALSE(error);
  EXPECT_NE(error.text.find("a source of 10000000 characters, more than the 4200"),
            std::string::npos);
  EXPECT_LT(error.text.size(), 200u);  // the value is not repeated into the message
  EXPECT_EQ(wiring, receiver::StationWiring{});
}

// Item 6: a settings file of the wrong size, at start and at exit.
void WrongSizedSettingsFile(const TempDir& dir) {
  const std::string damaged(100, 'Z');
  std::ofstream(dir / "ORVEX.CNF", std::ios::binary) << damaged;
  TheSettingsState = {};
  ProgramDir = dir.path() + "/";
  LoadSettings();
  EXPECT_NE(TheSettingsFile.problem.find("is 100 bytes, not the 164"), std::string::npos);
  EXPECT_EQ(SaveSettings(), 0);  // nothing changed: nothing written
  EXPECT_EQ(ReadWholeFile(dir / "ORVEX.CNF"), damaged);
  TheSettings.LinesPerMinuteIndex = 0;  // the operator sets 60 lpm
  EXPECT_EQ(SaveSettings(), 0);
  EXPECT_EQ(SizeOf(dir / "ORVEX.CNF"), kSettingsRecordSize);
  EXPECT_EQ(ReadWholeFile(dir / "ORVEX.CNF.bak"), damaged);
  TheSettingsState = {};
}

// Item 11: a second station on the station directory.
void SecondStation(const TempDir& dir) {
  const std::string settings(reinterpret_cast<const char*>(&TheSettings), kSettingsRecordSize);
  std::ofstream(dir / "ORVEX.CNF", std::ios::binary) << settings;
  WritePng(dir / "chart.png", ChartTop());
  ASSERT_EQ(RunOrvex({"convert", dir / "chart.png", dir / "chart.gif"}, dir.path()).exit_code, 0);
  dos::StationLock first;
  ASSERT_EQ(first.Take(dir.path() + "/"), dos::StationLock::State::kHeld);
  const ProgramResult run =
      RunOrvex({"show", dir / "chart.gif", "--graphics", "headless"}, dir.path());
  EXPECT_NE(run.err.find("orvex show: another station (process " + std::to_string(getpid()) +
                         ") runs on the station directory"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("leaves the settings file alone"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(dir / "ORVEX.CNF"), settings);
}

std::string BigEndian(std::uint32_t value) {
  return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                     static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
std::string PngChunk(const std::string& type, const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : type + data) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian(crc);
}

// A PNG of a few bytes that declares a grey picture of any size: the
// header and empty compressed data.
void WriteDeclaredPng(const std::string& path, std::uint32_t width, std::uint32_t height) {
  const std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\0\0\0\0", 5);
  const std::string empty_data("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
  std::ofstream(path, std::ios::binary)
      << std::string("\x89PNG\r\n\x1a\n", 8) << PngChunk("IHDR", header)
      << PngChunk("IDAT", empty_data) << PngChunk("IEND", "");
}

// A grey PNG whose rows are all black, compressed to almost nothing.
void WriteBlackPng(const std::string& path, std::uint32_t width, std::uint32_t height) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  std::vector<png_byte> row(width, 0);
  for (std::uint32_t y = 0; y < height; ++y)
    png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// Item 7: a picture that declares a huge size.
void PictureSizeBombs(const TempDir& dir) {
  const std::string bomb = dir / "bomb.png";
  WriteDeclaredPng(bomb, 100000, 100000);
  ASSERT_LT(SizeOf(bomb), 100u);
  const std::vector<std::vector<std::string>> commands = {
      {"convert", bomb, dir / "out.gif"},
      {"print", bomb, "-o", dir / "out.prn"},
      {"transmit", bomb, "-o", dir / "out.wav"},
  };
  for (const auto& command : commands) {
    const ProgramResult run = RunOrvex(command, dir.path());
    EXPECT_EQ(run.exit_code, 1) << command[0] << ": " << run.err;
    EXPECT_NE(run.err.find("a picture of 100000 x 100000 pixels, larger than the station reads"),
              std::string::npos)
        << command[0] << ": " << run.err;
  }
  // Tall but within what is read: more lines than a transmission has.
  const std::string tall = dir / "tall.png";
  WriteBlackPng(tall, 640, 5000);
  const ProgramResult run = RunOrvex({"transmit", tall, "-o", dir / "out.wav"}, dir.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("5000 lines, more than the 4096 the test transmitter sends"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"bomb.png", "tall.png"}));
}

// Item 7: memory that runs out is a message and exit 1, not an abort.
void MemoryRunsOut(const TempDir& dir) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
  const std::string big = dir / "big.png";
  WriteBlackPng(big, 16384, 4096);  // within the limit: 64 MB of pixels, twice
  const ProgramResult run = RunProgram({"/bin/sh", "-c", "ulimit -v 150000; exec \"$@\"", "sh",
                                        ORVEX_PROGRAM, "convert", big, dir / "out.gif"},
                                       dir.path());
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("orvex: not enough memory"), std::string::npos) << run.err;
}

// Item 10: a hard copy to an LPT1 that fails.
void PrinterThatFails(const TempDir& dir) {
  SaveChartFig(dir / "CHART");
  const std::string nobody_reads = dir / "lp0";
  ASSERT_EQ(mkfifo(nobody_reads.c_str(), 0600), 0);
  for (const std::string& printer :
       {std::string("device:/dev/full"), "device:" + nobody_reads, std::string("lp:no_queue")}) {
    {
      HeadlessStation station;
      ASSERT_EQ(OpenScreenImage(), 0);
      dos::PrinterWiring wiring;
      const Status parsed = dos::ParsePrinterWiring(printer, wiring);
      ASSERT_TRUE(parsed) << parsed.text;
      StartPrinter(wiring);
      // The hard copy drops the keys typed while it runs: Enter comes a
      // minute later.
      station.TypeText("H");
      station.TypeKeyAt(station.machine().Now() + 60 * pc::kNanosPerSecond, pc::keys::kEnter);
      // The viewer goes on as the station's does; the failure is kept for
      // the command to say (orvex show exits 1 with it, the shell shows it).
      EXPECT_EQ(ImageViewer(dir / "CHART.FIG", kFig), 0);
      EXPECT_NE(TakePrinterFailure().find("the printer on LPT1 failed: "), std::string::npos)
          << printer;
      CloseScreenImage();
    }
    const ProgramResult run = RunOrvex({"print", dir / "CHART.FIG", "--lpt1", printer}, dir.path());
    EXPECT_EQ(run.exit_code, 1) << printer;
    EXPECT_NE(run.err.find("printer error: "), std::string::npos) << run.err;
  }
}

const Attack kAttacks[] = {
    {"ViewerSaveOnAFullDisk", "the viewer's S over CHART.FIG with the disk full after 20,000 bytes",
     "CHART.FIG cut to a partial file of the bytes that fitted",
     "CHART.FIG as it was, no partial file beside it", ViewerSaveOnAFullDisk},
    {"PaperPngOnAFullDisk", "print --png PAPER.png over an older one, the disk full after 1 KB",
     "a 4,096-byte partial PNG in place of the old one",
     "exit 1, disk full (101), the old PNG kept", PaperPngOnAFullDisk},
    {"PrintIntoAFifo", "print -o NAME where NAME is a FIFO (a printer device)",
     "the FIFO replaced by a regular file", "the stream printed into the FIFO, which stays one",
     PrintIntoAFifo},
    {"ConvertIntoAFifo", "convert into pipe.gif, a FIFO a pipeline reads",
     "the FIFO replaced by a regular file", "the GIF written into the FIFO, which stays one",
     ConvertIntoAFifo},
    {"ConvertThroughALink", "convert into latest.gif, a link to archive/chart.gif",
     "the link replaced by a regular file (some writers followed links, others replaced them)",
     "the link kept, the picture written whole to the file it leads to", ConvertThroughALink},
    {"DamagedBufferPath", "a settings record whose buffer path is ../../../../etc; the viewer's H",
     "the scratch copy written to ../../../../etcORVEX.$$$ (/etcORVEX.$$$), and left there",
     "the path refused with a message, the copy made exclusively in the station directory and "
     "removed when the viewer ends",
     DamagedBufferPath},
    {"FifoAsSettingsFile", "ORVEX.CNF a FIFO that nobody writes; any command",
     "every command waits for ever on the read",
     "a message at once, the built-in settings in force, the FIFO left alone", FifoAsSettingsFile},
    {"EndlessWiringFile", "orvex.ini a link to /dev/zero, or a file of 70,003 bytes",
     "the whole of /dev/zero read into memory (killed by the kernel at 13 GB)",
     "refused at once with a message: not a regular file, or larger than 64 KB", EndlessWiringFile},
    {"HugeWiringValue", "com1= followed by 10,000,000 characters",
     "taken whole, and the station froze laying out its message box",
     "refused as longer than any source's name, the value not repeated", HugeWiringValue},
    {"WrongSizedSettingsFile", "ORVEX.CNF of 100 bytes, then the station's exit",
     "silently ignored at start, silently replaced by the defaults at exit",
     "told at start; left alone at exit unless settings changed, then kept as ORVEX.CNF.bak",
     WrongSizedSettingsFile},
    {"SecondStation", "a second station started on a station directory in use",
     "both ran; the last to exit overwrote the other's settings",
     "the second is told who holds the directory, and leaves the settings file alone",
     SecondStation},
    {"PictureSizeBombs",
     "a 90-byte PNG declaring 100,000 x 100,000 pixels (convert, print, transmit); a 640 x 5000 "
     "PNG (transmit)",
     "aborted with an uncaught bad_alloc; a 640 x 1,000,000 PNG made transmit write a 4 GB WAV",
     "refused from the header before anything is allocated, exit 1, nothing written",
     PictureSizeBombs},
    {"MemoryRunsOut", "convert of a 16384 x 4096 PNG with 150 MB of address space",
     "an uncaught bad_alloc: abort and core", "\"orvex: not enough memory\", exit 1",
     MemoryRunsOut},
    {"PrinterThatFails",
     "the viewer's H and print to an LPT1 that fails: /dev/full, a FIFO nobody reads, a missing "
     "lp queue",
     "the hard copy stopped without a word and orvex show exited 0",
     "the viewer goes on as the station's did, and the failure is said: orvex show and print exit "
     "1 naming it, the shell shows it once the text screen is back",
     PrinterThatFails},
};

class UntrustedInput : public ::testing::TestWithParam<Attack> {};

TEST_P(UntrustedInput, IsMet) {
  const TempDir dir;
  GetParam().check(dir);
}

INSTANTIATE_TEST_SUITE_P(Attacks, UntrustedInput, ::testing::ValuesIn(kAttacks),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orvex::test
