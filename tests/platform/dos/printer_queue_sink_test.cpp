/*
 * Prints through QueuePrinterSink with a small shell script in the place of lp and checks what
 * reaches it. The first Write of a job starts lp, later ones feed the same process, and EndJob
 * closes the job and turns lp's exit status into a code. What lp says on its error output becomes
 * last_error. The sink finds lp through PATH, so the tests set PATH before they write.
 */
#include "platform/dos/printer_queue_sink.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"
#include "support/scoped_env.h"

namespace orvex::dos {
namespace {

using test_env::ScopedEnv;
using test_env::TempDir;

constexpr std::array<std::uint8_t, 5> kBytes{27, '*', 4, 128, 2};

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A stand-in for lp on PATH: it keeps its words and its input in the
// directory, and says and returns what it is told to.
class FakeLp {
 public:
  // The system directories stay on the path because the script itself needs ls, grep and cat.
  explicit FakeLp(const std::string& script_body) : path_(dir_.path() + ":/usr/bin:/bin") {
    const std::string lp = dir_ / "lp";
    // Each run counts the job files already there and takes that number, so the first job lands in
    // job0 and the second in job1.
    std::ofstream(lp) << "#!/bin/sh\n"
                      << "echo \"$@\" > '" << (dir_ / "words") << "'\n"
                      << "n=$(ls '" << dir_.path() << "' | grep -c '^job')\n"
                      << "cat > '" << dir_.path() << "'/job$n\n"
                      << script_body;
    // Without the execute bit the script would not be run as lp.
    chmod(lp.c_str(), 0755);
  }
  const std::string& path_variable() const { return path_; }
  std::string File(const std::string& name) const { return ReadText(dir_ / name); }
  bool Has(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

 private:
  // Must stay above path_: members are set up in the order of declaration, and path_ is built from
  // dir_.
  TempDir dir_;
  std::string path_;
};

TEST(IsQueueName, TakesPlainNamesOnly) {
  EXPECT_TRUE(IsQueueName("office"));
  EXPECT_TRUE(IsQueueName("LX-300_2"));
  EXPECT_FALSE(IsQueueName(""));
  // A leading dash would make lp take the name for an option.
  EXPECT_FALSE(IsQueueName("-d"));
  EXPECT_FALSE(IsQueueName("a b"));
  EXPECT_FALSE(IsQueueName("a\tb"));
  EXPECT_FALSE(IsQueueName("a/b"));
  EXPECT_FALSE(IsQueueName("a#b"));
  EXPECT_FALSE(IsQueueName("$(x)'"));
  // Every character is allowed here, so it is the length that is refused.
  EXPECT_FALSE(IsQueueName(std::string(128, 'q')));
}

TEST(QueuePrinterSink, EachJobGoesRawToLpAsItEnds) {
  FakeLp lp("exit 0\n");
  const ScopedEnv path("PATH", lp.path_variable());
  QueuePrinterSink sink("office");
  EXPECT_EQ(sink.EndJob(), kIoOk) << "no job, nothing to hand over";
  // The script writes this file at each run, so its absence shows that lp was not started.
  EXPECT_FALSE(lp.Has("words"));
  EXPECT_EQ(sink.Write(kBytes), kIoOk);
  EXPECT_EQ(sink.Write(kBytes), kIoOk);
  EXPECT_EQ(sink.EndJob(), kIoOk);
  EXPECT_EQ(lp.File("words"), "-d office -o raw\n");
  // Both writes went into one job: 2 times 5 bytes.
  EXPECT_EQ(lp.File("job0").size(), 2 * kBytes.size());
  // The next write starts the next job.
  EXPECT_EQ(sink.Write(kBytes), kIoOk);
  EXPECT_EQ(sink.EndJob(), kIoOk);
  EXPECT_EQ(lp.File("job1").size(), kBytes.size());
}

TEST(QueuePrinterSink, AQueueThatRefusesTheJobIsADeviceWriteFault) {
  FakeLp lp("echo 'lp: The printer or class does not exist.' >&2\nexit 1\n");
  const ScopedEnv path("PATH", lp.path_variable());
  QueuePrinterSink sink("nowhere");
  // The script reads all its input before it fails, so the refusal can only show when the job
  // ends.
  EXPECT_EQ(sink.Write(kBytes), kIoOk);
  EXPECT_EQ(sink.EndJob(), kIoDeviceWriteFault);
  EXPECT_EQ(sink.last_error(), "lp: The printer or class does not exist.");
}

TEST(QueuePrinterSink, LpThatStopsReadingFailsTheWritesNotTheProgram) {
  // This lp reads nothing and ends at once.
  TempDir dir;
  const std::string closer = dir / "lp";
  // Closing standard input takes away the pipe's only reader, and further writes then fail.
  std::ofstream(closer) << "#!/bin/sh\nexec 0<&-\necho 'lp: gone' >&2\nexit 2\n";
  chmod(closer.c_str(), 0755);
  const ScopedEnv closing_path("PATH", dir.path() + ":/usr/bin:/bin");
  QueuePrinterSink sink("office", std::chrono::milliseconds{2000});
  std::uint16_t result = kIoOk;
  std::vector<std::uint8_t> page(70000, 0x55);  // more than a pipe holds
  // One page may still be partly taken up before lp closes its end, so the test goes on to the
  // first failure, four pages at most.
  for (int i = 0; i < 4 && result == kIoOk; ++i)
    result = sink.Write(page);
  EXPECT_EQ(result, kIoDeviceWriteFault);
  EXPECT_EQ(sink.last_error(), "lp: gone");
  EXPECT_EQ(sink.Write(kBytes), kIoDeviceWriteFault) << "the failed job stays failed";
  // The error is given again at the end, for a caller that looks only there.
  EXPECT_EQ(sink.EndJob(), kIoDeviceWriteFault);
}

TEST(QueuePrinterSink, NoLpIsADeviceWriteFault) {
  TempDir empty;
  // The only directory on the path is empty, so starting lp fails and the very first write reports
  // it.
  const ScopedEnv path("PATH", empty.path());
  QueuePrinterSink sink("office");
  EXPECT_EQ(sink.Write(kBytes), kIoDeviceWriteFault);
  EXPECT_NE(sink.last_error().find("lp"), std::string::npos);
  EXPECT_EQ(sink.EndJob(), kIoDeviceWriteFault);
}

}  // namespace
}  // namespace orvex::dos
