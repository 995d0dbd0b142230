// A high sample rate brought down near 12 kHz before the receiver
// interface: 48 kHz audio carries four times the samples of 12 kHz audio
// and no more of the fax band (up to the satellites' 2400 Hz subcarrier and
// its sidebands, 4.5 kHz). Every `factor`-th sample is kept after
// linear-phase low-passes (Kaiser-windowed sincs) that pass that band and
// stop what would fold back into it, 60 dB down: a half-band filter for
// each halving of the rate, which needs few taps and only the odd ones, and
// one filter for an odd rest, each evaluated only where a sample is kept.
// Their delay is taken out: output sample n lies where input sample
// n x factor did.
#pragma once

#include <memory>
#include <vector>

#include "platform/receiver/sources/sample_reader.h"

namespace orvex::receiver {

class DecimatingReader final : public SampleReader {
 public:
  // The factor for a rate: the largest that keeps at least 10000 samples a
  // second and is made of halvings and at most a third (48 kHz and 44.1 kHz
  // to 12 kHz and 11025 Hz, 96 kHz to 12 kHz, 32 kHz to 10667 Hz); 1,
  // nothing to do, below 20 kHz.
  static int FactorFor(double sample_rate_hz);

  DecimatingReader(std::unique_ptr<SampleReader> reader, int factor);
  ~DecimatingReader() override;

  double sample_rate_hz() const override { return reader_->sample_rate_hz() / factor_; }
  std::size_t Read(std::span<float> out) override;
  const Status& status() const override { return reader_->status(); }
  bool CanRewind() const override { return reader_->CanRewind(); }
  // From the first sample again, as if new: the same samples come out.
  bool Rewind() override;

 private:
  class HalfBand;

  // The filters, as new.
  void Build();
  void RestFilter(std::span<const float> in, std::vector<float>& out);
  // One output of the rest's filter from the window starting at `window`.
  float Output(const float* window) const;

  std::unique_ptr<SampleReader> reader_;
  int factor_;
  // The factor as halvings, each a half-band filter, and a rest (odd, or 1
  // for none) in one filter of its own.
  std::vector<std::unique_ptr<HalfBand>> halvings_;
  int rest_factor_ = 1;
  std::size_t half_ = 0;           // the rest's taps on each side of the centre
  std::vector<float> taps_;        // 2 x half_ + 1, symmetric, and zeros after
  std::vector<float> rest_input_;  // its input from the next window's start on
  std::vector<float> chunk_;       // read from below, then through each stage
  std::vector<float> stage_;
  std::vector<float> ready_;  // output not yet handed out, from next_ready_ on
  std::size_t next_ready_ = 0;
  bool ended_ = false;
};

}  // namespace orvex::receiver
