// Named FIFOs as the readers of a recording meet them (an SDR tool writing
// into one): opened without waiting for the writer, read as the writer
// writes, and ended at once by the run's stop while the writer stays open
// and silent, for raw PCM (read beside the stop) and for a WAV stream (read
// by libsndfile through the relay). A stop is no read error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/receiver/sources/raw_pcm_reader.h"
#include "platform/receiver/sources/sndfile_reader.h"
#include "platform/stop/stop_token.h"

namespace orvex::receiver {
namespace {

constexpr int kRateHz = 8000;

class FifoInput : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-fifo-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
  }
  void TearDown() override {
    if (writer_ >= 0) close(writer_);
    std::filesystem::remove_all(dir_);
  }
  std::string Path() const { return (dir_ / "fifo").string(); }
  // The writer comes (the reader is open by now) and stays open.
  void OpenWriter() {
    writer_ = open(Path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer_, 0);
  }
  void Write(const std::string& bytes) const {
    ASSERT_EQ(write(writer_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The stop, asked for by another thread whenever it gets to it.
  std::thread StopSoon() {
    return std::thread([this] { stop_.Request(); });
  }

  std::filesystem::path dir_;
  int writer_ = -1;
  stop::StopToken stop_;
};

TEST_F(FifoInput, RawPcmIsReadAsWrittenAndTheStopEndsTheWaitForMore) {
  Status error;
  auto reader = RawPcmReader::Open(Path(), kRateHz, error, &stop_);
  ASSERT_TRUE(reader) << error.text;  // no writer yet, and no wait for one
  OpenWriter();
  Write(std::string("\x00\x20\x00\xE0", 4));
  std::vector<float> samples(16);
  ASSERT_EQ(reader->Read(samples), 2u);
  EXPECT_EQ(samples[0], 0.25f);
  EXPECT_EQ(samples[1], -0.25f);
  std::thread stopper = StopSoon();
  EXPECT_EQ(reader->Read(samples), 0u);  // the writer is still there, silent
  stopper.join();
  EXPECT_TRUE(reader->status()) << reader->status().text;
}

// A WAV file's bytes: its header, then `samples` of silence.
std::string WavBytes(const std::filesystem::path& dir, int samples) {
  const std::string path = (dir / "stream.wav").string();
  SF_INFO info{};
  info.samplerate = kRateHz;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  const std::vector<short> zeros(static_cast<std::size_t>(samples), 0);
  sf_write_short(file, zeros.data(), samples);
  sf_close(file);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(FifoInput, AWavStreamIsReadThroughTheRelayAndTheStopEndsTheWaitForMore) {
  constexpr int kSamples = 4000;
  const std::string wav = WavBytes(dir_, kSamples);
  // The header and half of the samples; the rest never comes.
  const std::size_t half = wav.size() - kSamples;
  std::thread writer([&] {
    // libsndfile reads the header as Open runs: the writer comes once the
    // reader is there.
    while ((writer_ = open(Path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
      std::this_thread::yield();
    Write(wav.substr(0, half));
  });
  Status error;
  auto reader = SndfileReader::Open(Path(), error, &stop_);
  writer.join();
  ASSERT_TRUE(reader) << error.text;
  EXPECT_EQ(reader->sample_rate_hz(), kRateHz);
  std::vector<float> samples(kSamples);
  std::size_t got = 0;
  // libsndfile reads until it has what it is asked for: no more than came.
  while (got < kSamples / 2) {
    const std::size_t n = reader->Read(std::span<float>(samples).subspan(got, kSamples / 2 - got));
    ASSERT_GT(n, 0u);
    got += n;
  }
  EXPECT_EQ(got, static_cast<std::size_t>(kSamples / 2));
  std::thread stopper = StopSoon();
  EXPECT_EQ(reader->Read(samples), 0u);
  stopper.join();
  EXPECT_TRUE(reader->status()) << reader->status().text;
}

TEST_F(FifoInput, AStopBeforeTheWriterCameEndsTheOpenOfAWavStream) {
  std::thread stopper = StopSoon();
  Status error;
  auto reader = SndfileReader::Open(Path(), error, &stop_);
  stopper.join();
  EXPECT_FALSE(reader);
  EXPECT_NE(error.text.find("stopped"), std::string::npos) << error.text;
}

}  // namespace
}  // namespace orvex::receiver
