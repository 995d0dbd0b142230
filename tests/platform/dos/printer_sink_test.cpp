/*
 * Checks the sinks that take printer bytes and the wiring that chooses one from an ini file. Write
 * returns a run-time code and last_error() the text for it, and a sink stays usable after a
 * failure, so a later Write may succeed. Files, /dev/full and pipes stand for printers that are
 * ready, full, off line or gone. A job runs from its first Write to EndJob, and during it SIGPIPE
 * is held back from the thread.
 */
#include "platform/dos/printer_sink.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "platform/dos/printer_file_sink.h"
#include "platform/dos/printer_wiring.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

using test_env::TempDir;

// No waiting at all: a printer that is not ready fails at once, and the tests need not sit out a
// time limit.
constexpr std::chrono::milliseconds kNoWait{0};
// The length of three matters below: the limits of the memory sinks and the expected file sizes
// are worked out from it.
constexpr std::array<std::uint8_t, 3> kSetUp{27, 'U', 1};

// Reads the file in one call into a buffer of its exact size, so it is meant for regular files
// that are no longer being written.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
  const int fd = open(path.c_str(), O_RDONLY);
  EXPECT_EQ(read(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  return bytes;
}

// A FIFO with a reader that never reads, its buffer already full.
class FullPipe {
 public:
  explicit FullPipe(const std::string& path) : path_(path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The reader must come first: a non-blocking open for writing fails when nobody has the FIFO
    // open for reading.
    reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    filler_ = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    const std::vector<std::uint8_t> chunk(4096, 0xAA);
    // Ends when a whole chunk no longer fits. A small write to a pipe goes in whole or not at all,
    // so room for less than a chunk may be left, and the single bytes after it use that up.
    while (write(filler_, chunk.data(), chunk.size()) > 0) {
    }
    while (write(filler_, chunk.data(), 1) > 0) {
    }
  }
  ~FullPipe() {
    close(filler_);
    close(reader_);
  }
  FullPipe(const FullPipe&) = delete;
  FullPipe& operator=(const FullPipe&) = delete;

  // Everything in the pipe that is not the filler.
  std::size_t ForeignBytes() {
    // Counting also empties the pipe, which one test uses to make room again. The end comes when a
    // read finds nothing, as the reader does not block. The filler value is none of the three
    // bytes in kSetUp, so not one of them is missed.
    std::array<std::uint8_t, 4096> chunk{};
    std::size_t foreign = 0;
    ssize_t got = 0;
    while ((got = read(reader_, chunk.data(), chunk.size())) > 0) {
      for (ssize_t i = 0; i < got; ++i)
        foreign += chunk[static_cast<std::size_t>(i)] != 0xAA;
    }
    return foreign;
  }
  void CloseReader() {
    close(reader_);
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another open file.
    reader_ = -1;
  }

 private:
  std::string path_;
  int reader_ = -1;
  int filler_ = -1;
};

TEST(PrinterSink, NoPrinterFailsEveryWriteAsADeviceWriteFault) {
  NoPrinterSink sink;
  EXPECT_EQ(sink.Write(kSetUp), kIoDeviceWriteFault);
  // The number itself is checked as well as its name, as the number is what a run-time code means
  // to its reader.
  EXPECT_EQ(sink.Write(kSetUp), 160);
  EXPECT_FALSE(sink.last_error().empty());
  // Ending a job is no write, so it succeeds even after every write of the job has failed.
  EXPECT_EQ(sink.EndJob(), kIoOk);
}

TEST(PrinterSink, MemoryKeepsTheBytesAndRefusesPastItsLimit) {
  // Three bytes fit into the limit of 4. The next three would make 6 and are refused whole, with
  // not even the one that fits kept. A single byte then fills the sink exactly. write_count() is
  // 3, so the refused call is counted too.
  MemoryPrinterSink sink(4);
  EXPECT_EQ(sink.Write(kSetUp), kIoOk);
  EXPECT_EQ(sink.Write(kSetUp), kIoDeviceWriteFault);  // would make 6
  EXPECT_EQ(sink.Write(std::span(kSetUp).first(1)), kIoOk);
  EXPECT_EQ(sink.bytes(), (std::vector<std::uint8_t>{27, 'U', 1, 27}));
  EXPECT_EQ(sink.write_count(), 3u);
}

TEST(PrinterSink, CopyKeepsOnlyWhatTheNextSinkTook) {
  auto owned = std::make_unique<MemoryPrinterSink>(3);
  // The reference stays good after the move, since copy then owns the same object.
  const MemoryPrinterSink& printer = *owned;
  CopyingPrinterSink copy(std::move(owned));
  EXPECT_EQ(copy.Write(kSetUp), kIoOk);
  // The limit of 3 is already used up, so the next sink refuses. The copy must not hold bytes that
  // the printer did not take.
  EXPECT_EQ(copy.Write(kSetUp), kIoDeviceWriteFault);
  EXPECT_EQ(copy.bytes(), printer.bytes());
  EXPECT_EQ(copy.last_error(), printer.last_error());
  EXPECT_FALSE(copy.last_error().empty());
}

TEST(FilePrinterSink, AppendsToAFileThatIsCreatedWhenMissing) {
  TempDir dir;
  const std::string path = dir / "printer.prn";
  {
    FilePrinterSink sink(path, PrinterFileKind::kAppend);
    EXPECT_EQ(sink.Write(kSetUp), kIoOk);
  }
  // A second sink on the same path has to go on after the 3 bytes of the first and not start the
  // file again.
  FilePrinterSink again(path, PrinterFileKind::kAppend);
  EXPECT_EQ(again.Write(std::span(kSetUp).last(1)), kIoOk);
  EXPECT_EQ(FileBytes(path), (std::vector<std::uint8_t>{27, 'U', 1, 1}));
}

TEST(FilePrinterSink, AMissingDeviceFailsAndPrintsOnceItIsThere) {
  TempDir dir;
  const std::string path = dir / "lp0";
  FilePrinterSink sink(path, PrinterFileKind::kDevice, kNoWait);
  // The failed opening is not remembered: the next Write tries again, so a printer switched on
  // later works without a new sink.
  EXPECT_EQ(sink.Write(kSetUp), kIoDeviceWriteFault);
  EXPECT_NE(sink.last_error().find(path), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path)) << "a device is never created";
  // The printer is switched on: the device node appears.
  std::ofstream(path).close();
  EXPECT_EQ(sink.Write(kSetUp), kIoOk);
  EXPECT_EQ(FileBytes(path).size(), 3u);
}

TEST(FilePrinterSink, AFullDiskIsDiskFull) {
  // The device takes no byte and reports ENOSPC, which must not be folded into the general write
  // fault.
  FilePrinterSink sink("/dev/full", PrinterFileKind::kDevice, kNoWait);
  EXPECT_EQ(sink.Write(kSetUp), kIoDiskFull);
}

TEST(FilePrinterSink, AFullPipeTimesOutAsAPrinterOffLine) {
  TempDir dir;
  FullPipe pipe(dir / "fifo");
  FilePrinterSink sink(dir / "fifo", PrinterFileKind::kAppend, kNoWait);
  EXPECT_EQ(sink.Write(kSetUp), kIoDeviceWriteFault);
  // Nothing of the refused write may sit in the pipe, or a printer coming back would get a broken
  // piece of it.
  EXPECT_EQ(pipe.ForeignBytes(), 0u);
}

TEST(FilePrinterSink, AReaderThatWentAwayIsAFailedWriteNotASignal) {
  TempDir dir;
  FullPipe pipe(dir / "fifo");
  FilePrinterSink sink(dir / "fifo", PrinterFileKind::kAppend, kNoWait);
  pipe.ForeignBytes();  // room again
  // This write opens the FIFO while its reader is still there. Without it the next failure would
  // come from the opening and not from the write.
  EXPECT_EQ(sink.Write(kSetUp), kIoOk);
  pipe.CloseReader();
  // Without the guard SIGPIPE would end the test program here.
  EXPECT_EQ(sink.Write(kSetUp), kIoDeviceWriteFault);
  // The FIFO's path does not contain this word, so it must come from the system's text for the
  // error.
  EXPECT_NE(sink.last_error().find("pipe"), std::string::npos) << sink.last_error();
}

// With no new set given the call changes nothing and only reports the mask of the calling thread.
bool SigpipeBlocked() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGPIPE) == 1;
}

bool SigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// SIGPIPE is held from a job's first write to its end, not for each write,
// and one that a write of the job raised is gone when the job ends.
TEST(DescriptorPrinterSink, HoldsSigpipeForTheWholeJob) {
  std::array<int, 2> fds{};
  ASSERT_EQ(pipe(fds.data()), 0);
  DescriptorPrinterSink sink(fds[1], "pipe", kNoWait);
  // Were SIGPIPE blocked before the job, the checks below would say nothing about the sink.
  ASSERT_FALSE(SigpipeBlocked());
  EXPECT_EQ(sink.Write(kSetUp), kIoOk);
  EXPECT_TRUE(SigpipeBlocked()) << "held between the job's writes";
  EXPECT_EQ(sink.Write(kSetUp), kIoOk);
  // With the only reader gone, the next write raises SIGPIPE, which stays pending while it is
  // blocked.
  close(fds[0]);
  EXPECT_EQ(sink.Write(kSetUp), kIoDeviceWriteFault);
  // The pending signal has to be taken away before the mask is restored. The other way round it
  // would be delivered at that moment and end the program.
  EXPECT_EQ(sink.EndJob(), kIoOk);
  EXPECT_FALSE(SigpipeBlocked());
  EXPECT_FALSE(SigpipePending());
  close(fds[1]);
}

// Differs from IoCodeFromErrno on purpose of the caller's view: ENXIO is 152 and EIO 162 there,
// but both are 160 for a printer. EFBIG, a file at its size limit, counts as a full disk.
TEST(PrinterWriteCode, AFullDiskIs101AndEveryOtherFailure160) {
  const struct {
    int error_number;
    std::uint16_t code;
  } cases[] = {{ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101}, {EPIPE, 160},
               {EIO, 160},    {ENODEV, 160}, {ENXIO, 160}, {ETIMEDOUT, 160}};
  for (const auto& c : cases)
    EXPECT_EQ(PrinterWriteCode(c.error_number), c.code) << "errno " << c.error_number;
}

TEST(PrinterWiring, ReadsTheFourFormsAndRefusesTheRest) {
  const struct {
    const char* text;
    bool ok;
    PrinterTarget target;
    const char* name;
  } cases[] = {
      {"none", true, PrinterTarget::kNone, ""},
      {"file:/tmp/out.prn", true, PrinterTarget::kFile, "/tmp/out.prn"},
      {"device:/dev/usb/lp0", true, PrinterTarget::kDevice, "/dev/usb/lp0"},
      {"lp:office", true, PrinterTarget::kQueue, "office"},
      {"lp:Epson_LX-300", true, PrinterTarget::kQueue, "Epson_LX-300"},
      {"file:", false, PrinterTarget::kNone, ""},
      {"lp:", false, PrinterTarget::kNone, ""},
      {"lp:-h", false, PrinterTarget::kNone, ""},        // an option of lp, not a queue
      {"lp:a b", false, PrinterTarget::kNone, ""},       // two words
      {"lp:x;rm -rf", false, PrinterTarget::kNone, ""},  // never a shell, but refused anyway
      {"lp:../q", false, PrinterTarget::kNone, ""},
      {"/dev/lp0", false, PrinterTarget::kNone, ""},
      {"printer", false, PrinterTarget::kNone, ""},
  };
  for (const auto& c : cases) {
    // Filled beforehand so that a refused text can be seen to leave the wiring as it was.
    PrinterWiring wiring{PrinterTarget::kFile, "before"};
    const Status parsed = ParsePrinterWiring(c.text, wiring);
    EXPECT_EQ(parsed.ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(wiring, (PrinterWiring{c.target, c.name})) << c.text;
      // Writing an accepted wiring out again gives the text it was read from, so it can be stored
      // and read back.
      EXPECT_EQ(PrinterWiringText(wiring), c.text);
    } else {
      EXPECT_FALSE(parsed.text.empty()) << c.text;
      EXPECT_EQ(wiring, (PrinterWiring{PrinterTarget::kFile, "before"})) << c.text;
    }
  }
}

TEST(PrinterWiring, TheLptOneSectionOfTheIniFileNamesThePrinterAndItsTimeOut) {
  PrinterWiring wiring;
  // Only the entries under [LPT1] count, and neither the heading nor the key depends on case. The
  // printer lines before and after that section must not win, and the timeout is given in seconds.
  const Status applied = ApplyPrinterWiring(ParseIni("com1 = transmitter\n"
                                                     "printer = file:/not/this\n"
                                                     "[LPT1]\n"
                                                     "Printer = lp:office\n"
                                                     "timeout = 5\n"
                                                     "[other]\n"
                                                     "printer = file:/nor/this\n"),
                                            wiring);
  EXPECT_TRUE(applied) << applied.text;
  EXPECT_EQ(wiring, (PrinterWiring{PrinterTarget::kQueue, "office", std::chrono::seconds(5)}));
  // A file without the section is no error and keeps the wiring from the first call.
  EXPECT_TRUE(ApplyPrinterWiring(ParseIni("[ports]\ncom2 = none\n"), wiring));
  EXPECT_EQ(wiring.name, "office") << "no [lpt1]: nothing changes";
}

TEST(PrinterWiring, ABadEntryIsNamedByItsLineAndTheGoodOnesApply) {
  PrinterWiring wiring;
  Status error = ApplyPrinterWiring(ParseIni("[lpt1]\n"
                                             "printer = lp:-o\n"
                                             "timeout = 99999\n"
                                             "printer = device:/dev/lp0\n"
                                             "timeout = soon\n"),
                                    wiring);
  EXPECT_FALSE(error);
  EXPECT_EQ(error.text.substr(0, 8), "line 2: ") << error.text;
  EXPECT_EQ(wiring, (PrinterWiring{PrinterTarget::kDevice, "/dev/lp0", kPrinterTimeout}));
  // One second over an hour is refused already, not only wild values such as 99999.
  error = ApplyPrinterWiring(ParseIni("[lpt1]\ntimeout = 3601\n"), wiring);
  EXPECT_FALSE(error);
  EXPECT_NE(error.text.find("timeout"), std::string::npos) << error.text;
  // Zero is a valid time limit and means not to wait, as kNoWait does for the sinks above.
  EXPECT_TRUE(ApplyPrinterWiring(ParseIni("[lpt1]\ntimeout = 0\n"), wiring));
  EXPECT_EQ(wiring.timeout, std::chrono::milliseconds(0));
}

TEST(PrinterWiring, NoneMakesASinkThatFails) {
  // A wiring nobody has filled in names no printer, and its sink reports that at the first write.
  EXPECT_EQ(MakePrinterSink(PrinterWiring{})->Write(kSetUp), kIoDeviceWriteFault);
}

}  // namespace
}  // namespace orvex::dos
