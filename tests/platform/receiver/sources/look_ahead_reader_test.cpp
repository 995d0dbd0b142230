#include "platform/receiver/sources/look_ahead_reader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "platform/receiver/sources/decimating_reader.h"
#include "platform/receiver/sources/raw_pcm_reader.h"
#include "platform/receiver/sources/sndfile_reader.h"

namespace orvex::receiver {
namespace {

std::filesystem::path OutputDir() {
  const std::filesystem::path dir = std::filesystem::path(ORVEX_TEST_OUTPUT_DIR) / "receiver";
  std::filesystem::create_directories(dir);
  return dir;
}

// 30000 samples of 16-bit audio, each a different value.
std::vector<short> Ramp() {
  std::vector<short> samples(30000);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<short>(static_cast<int>(i * 7 % 60000) - 30000);
  return samples;
}

std::string WriteWav(const std::string& name, int rate_hz = 11025, int format = SF_FORMAT_PCM_16) {
  const std::string path = (OutputDir() / name).string();
  SF_INFO info{};
  info.samplerate = rate_hz;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_TRUE(file);
  const std::vector<short> samples = Ramp();
  sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return path;
}

// Everything the reader hands on, and the size of every piece.
struct Pieces {
  std::vector<float> samples;
  std::vector<std::size_t> sizes;
  bool operator==(const Pieces&) const = default;
};

Pieces ReadAll(SampleReader& reader, std::size_t block = 4096) {
  Pieces out;
  std::vector<float> buffer(block);
  while (const std::size_t n = reader.Read(buffer)) {
    out.samples.insert(out.samples.end(), buffer.begin(),
                       buffer.begin() + static_cast<std::ptrdiff_t>(n));
    out.sizes.push_back(n);
  }
  return out;
}

// What a decode does: read ahead in blocks, measure, skip to where the
// reception begins, and hand the rest on; forgetting what was read ahead
// or not.
Pieces LookAheadAndReceive(std::unique_ptr<SampleReader> reader, bool forget, bool& forgotten) {
  LookAheadReader look_ahead(std::move(reader));
  look_ahead.ReadAhead(1500);
  forgotten = forget && look_ahead.Forget();
  EXPECT_EQ(look_ahead.ReadAhead(2000).size(), 2000u);
  EXPECT_EQ(look_ahead.ahead_count(), 3500u);
  look_ahead.Skip(1234);
  return ReadAll(look_ahead);
}

// A file is read again instead of being kept in memory: the reception gets
// the same samples in the same pieces (a receiver interface's blocks) as
// from memory. A pipe keeps everything it read ahead.
TEST(LookAheadReaderTest, AFileReadAgainGivesTheSameSamplesInTheSamePieces) {
  const std::string wav = WriteWav("look_ahead.wav");
  const std::string raw = (OutputDir() / "look_ahead.s16").string();
  {
    std::FILE* file = std::fopen(raw.c_str(), "wb");
    const std::vector<short> samples = Ramp();
    std::fwrite(samples.data(), sizeof(short), samples.size(), file);
    std::fclose(file);
  }
  Status error;
  auto open = [&](int kind) -> std::unique_ptr<SampleReader> {
    if (kind == 0) return SndfileReader::Open(wav, error);
    if (kind == 1) return RawPcmReader::Open(raw, 11025, error);
    return std::make_unique<DecimatingReader>(
        SndfileReader::Open(WriteWav("look_ahead_48k.wav", 48000), error), 4);
  };
  for (const int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    bool forgotten = false;
    const Pieces kept = LookAheadAndReceive(open(kind), false, forgotten);
    EXPECT_FALSE(forgotten);
    const Pieces read_again = LookAheadAndReceive(open(kind), true, forgotten);
    EXPECT_TRUE(forgotten);
    ASSERT_GT(kept.samples.size(), 5000u);
    EXPECT_EQ(read_again, kept);
  }
}

// Reads `samples` in pieces of at most `piece`.
void Receive(SampleReader& reader, std::size_t samples, std::size_t piece, Pieces& out) {
  std::vector<float> buffer(piece);
  while (samples > 0) {
    const std::size_t n = reader.Read(std::span<float>(buffer).first(std::min(piece, samples)));
    if (n == 0) return;
    out.samples.insert(out.samples.end(), buffer.begin(),
                       buffer.begin() + static_cast<std::ptrdiff_t>(n));
    out.sizes.push_back(n);
    samples -= n;
  }
}

// A long recording: a look-ahead, part of a reception, a second look-ahead
// from where the reading stands (before or after the first one's samples
// are all handed on), and the rest. Forgetting changes nothing of what the
// reception gets, and the samples are the file's with the skipped ones
// left out.
TEST(LookAheadReaderTest, ALookAheadAgainFromWhereTheReadingStands) {
  const std::string wav = WriteWav("look_ahead_again.wav");
  Status error;
  const Pieces whole = ReadAll(*SndfileReader::Open(wav, error));
  ASSERT_EQ(whole.samples.size(), 30000u);
  struct Case {
    std::size_t received;  // of the first reception, after its skip
    std::size_t skipped;   // of the second look-ahead
  };
  for (const Case c : {Case{1000, 300}, Case{3000, 100}, Case{2266, 0}, Case{1000, 5000}}) {
    SCOPED_TRACE(c.received);
    std::vector<Pieces> got;
    for (const bool forget : {false, true}) {
      LookAheadReader look_ahead(SndfileReader::Open(wav, error));
      look_ahead.ReadAhead(1500);
      if (forget) {
        EXPECT_TRUE(look_ahead.Forget());
      }
      look_ahead.ReadAhead(2000);
      look_ahead.Skip(1234);
      Pieces pieces;
      Receive(look_ahead, c.received, 700, pieces);
      const std::size_t more = look_ahead.ahead_count();
      EXPECT_EQ(look_ahead.ReadAhead(2500).size(), 2500u);
      if (forget) look_ahead.Forget();
      look_ahead.ReadAhead(1000);
      EXPECT_EQ(look_ahead.ahead_count(), more + 3500);
      look_ahead.Skip(c.skipped);
      const Pieces rest = ReadAll(look_ahead, 4096);
      pieces.samples.insert(pieces.samples.end(), rest.samples.begin(), rest.samples.end());
      pieces.sizes.insert(pieces.sizes.end(), rest.sizes.begin(), rest.sizes.end());
      EXPECT_TRUE(look_ahead.status());
      got.push_back(pieces);
    }
    EXPECT_EQ(got[1], got[0]);
    std::vector<float> expected(whole.samples.begin() + 1234, whole.samples.end());
    // A skip goes no further than what was read ahead.
    const std::size_t left_of_first = c.received < 2266 ? 2266 - c.received : 0;
    const std::size_t second_skip = std::min(c.skipped, left_of_first + 3500);
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(c.received),
                   expected.begin() + static_cast<std::ptrdiff_t>(c.received + second_skip));
    EXPECT_EQ(got[0].samples, expected);
  }
}

TEST(LookAheadReaderTest, OnlyPlainSamplesInAFileCanBeReadAgain) {
  Status error;
  EXPECT_TRUE(SndfileReader::Open(WriteWav("plain.wav"), error)->CanRewind());
  EXPECT_TRUE(
      SndfileReader::Open(WriteWav("float.wav", 11025, SF_FORMAT_FLOAT), error)->CanRewind());
  EXPECT_FALSE(RawPcmReader::Open("-", 11025, error)->CanRewind());  // standard input
  bool forgotten = true;
  LookAheadReader pipe(RawPcmReader::Open("-", 11025, error));
  forgotten = pipe.Forget();
  EXPECT_FALSE(forgotten);
}

}  // namespace
}  // namespace orvex::receiver
