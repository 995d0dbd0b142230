#include "platform/receiver/sources/decimating_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace orvex::receiver {
namespace {

// Samples from memory, handed out in pieces of a given size.
class MemoryReader final : public SampleReader {
 public:
  MemoryReader(std::vector<float> samples, double rate_hz, std::size_t piece = 1 << 20)
      : samples_(std::move(samples)), rate_hz_(rate_hz), piece_(piece) {}
  double sample_rate_hz() const override { return rate_hz_; }
  std::size_t Read(std::span<float> out) override {
    const std::size_t n = std::min({out.size(), piece_, samples_.size() - next_});
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(next_), n, out.begin());
    next_ += n;
    return n;
  }
  const Status& status() const override { return status_; }

 private:
  std::vector<float> samples_;
  double rate_hz_;
  std::size_t piece_;
  std::size_t next_ = 0;
  Status status_;
};

std::vector<float> Tone(double tone_hz, double rate_hz, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate_hz));
  for (std::size_t n = 0; n < out.size(); ++n)
    out[n] = static_cast<float>(
        0.5 * std::sin(2 * std::numbers::pi * tone_hz * static_cast<double>(n) / rate_hz + 0.4));
  return out;
}

std::vector<float> ReadAll(SampleReader& reader, std::size_t block = 4096) {
  std::vector<float> out;
  std::vector<float> buffer(block);
  while (const std::size_t n = reader.Read(buffer))
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  return out;
}

TEST(DecimatingReaderTest, FactorsBringHighRatesNearTwelveKilohertz) {
  const std::pair<double, int> cases[] = {{7119, 1},  {11025, 1}, {16000, 1}, {19999, 1},
                                          {22050, 2}, {24000, 2}, {32000, 3}, {44100, 4},
                                          {48000, 4}, {50000, 4}, {96000, 8}, {192000, 16}};
  for (const auto& [rate, factor] : cases)
    EXPECT_EQ(DecimatingReader::FactorFor(rate), factor) << rate;
}

// The fax band and the satellites' subcarrier pass unchanged and in time:
// output sample n is the input tone at input sample n x factor.
TEST(DecimatingReaderTest, TheBandPassesInTime) {
  for (const auto& [rate, factor] : {std::pair{48000.0, 4}, std::pair{44100.0, 4},
                                     std::pair{32000.0, 3}, std::pair{96000.0, 8}}) {
    for (const double tone : {300.0, 1500.0, 2300.0, 4000.0}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, tone " << tone);
      DecimatingReader reader(std::make_unique<MemoryReader>(Tone(tone, rate, 0.5), rate), factor);
      EXPECT_EQ(reader.sample_rate_hz(), rate / factor);
      const std::vector<float> out = ReadAll(reader);
      const std::vector<float> expected = Tone(tone, rate / factor, 0.5);
      ASSERT_GT(out.size(), expected.size() * 9 / 10);
      double worst = 0;
      // The filters begin on silence: their first few milliseconds differ.
      for (std::size_t n = out.size() / 10; n < out.size(); ++n)
        worst = std::max(worst, std::fabs(static_cast<double>(out[n] - expected[n])));
      EXPECT_LT(worst, 0.5 * 0.01);  // within 1% of the amplitude
    }
  }
}

// What would fold back into the band after the rate is brought down is
// stopped: 60 dB down.
TEST(DecimatingReaderTest, WhatWouldFoldOntoTheBandIsStopped) {
  for (const auto& [rate, factor, tone] :
       {std::tuple{48000.0, 4, 9000.0}, std::tuple{48000.0, 4, 20000.0},
        std::tuple{44100.0, 4, 8000.0}, std::tuple{32000.0, 3, 6500.0}}) {
    SCOPED_TRACE(testing::Message() << rate << " Hz, tone " << tone);
    DecimatingReader reader(std::make_unique<MemoryReader>(Tone(tone, rate, 0.5), rate), factor);
    const std::vector<float> out = ReadAll(reader);
    double power = 0;
    for (std::size_t n = out.size() / 10; n < out.size(); ++n)
      power += static_cast<double>(out[n]) * out[n];
    const double rms = std::sqrt(power / static_cast<double>(out.size() - out.size() / 10));
    EXPECT_LT(20 * std::log10(rms / (0.5 / std::sqrt(2.0))), -59);
  }
}

// However the reader below hands its samples over and however much is
// asked for at a time, the same samples come out.
TEST(DecimatingReaderTest, PiecesDoNotMatter) {
  const std::vector<float> audio = Tone(1900, 48000, 0.3);
  DecimatingReader whole(std::make_unique<MemoryReader>(audio, 48000), 4);
  const std::vector<float> expected = ReadAll(whole, 1 << 16);
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    for (const std::size_t block : {std::size_t{1}, std::size_t{333}}) {
      SCOPED_TRACE(testing::Message() << "pieces of " << piece << ", blocks of " << block);
      DecimatingReader reader(std::make_unique<MemoryReader>(audio, 48000, piece), 4);
      EXPECT_EQ(ReadAll(reader, block), expected);
    }
  }
}

}  // namespace
}  // namespace orvex::receiver
