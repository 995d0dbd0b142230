/*
 * Decides between am and fm by measuring the same audio with two meters in one pass. Each block is
 * first mixed down at 2400 Hz to see how steady that carrier is and how much its amplitude moves,
 * then at 1900 Hz for a discriminator whose frequencies fill a histogram. Both meters add up over
 * the whole input, so their results are read after the last block. Fixed thresholds then pick the
 * kind, testing am before fm, and the measures are returned with it.
 */
#include "platform/receiver/dsp/interface_classifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/receiver/dsp/baseband_front_end.h"
#include "platform/receiver/dsp/fm_discriminator.h"

namespace orvex::receiver {
namespace {

constexpr double kSubcarrierHz = 2400;
constexpr double kEnvelopeBandHz = 1200;
constexpr double kSteadyStretchS = 0.010;
// The fax band's middle and its reach: black 1500 Hz to white 2300 Hz.
constexpr double kFaxCentreHz = 1900;
constexpr double kFaxHalfBandHz = 1000;
constexpr double kFaxLowHz = 1400;
constexpr double kFaxHighHz = 2400;
constexpr double kHistogramStepHz = 10;
constexpr double kLowPercentile = 0.01;
constexpr double kHighPercentile = 0.99;
// What decides.
constexpr double kSteadyCarrier = 0.7;
constexpr double kMovingAmplitude = 0.1;
constexpr double kMostlyInBand = 0.7;
constexpr double kMovingFrequencyHz = 200;

constexpr std::size_t kBlockSamples = 1024;

// Steadiness compares the length of the summed phasors with the sum of their lengths. A tone 100
// Hz off the carrier turns a full circle in each 10 ms stretch, so its phasors cancel and the
// ratio nears 0; phasors of one fixed phase add up to a ratio near 1.
class CarrierMeter {
 public:
  explicit CarrierMeter(double sample_rate_hz)
      : front_end_({.centre_hz = kSubcarrierHz,
                    .half_band_hz = kEnvelopeBandHz,
                    .sample_rate_hz = sample_rate_hz}),
        stretch_samples_(
            std::max(1, static_cast<int>(kSteadyStretchS * front_end_.output_rate_hz()))) {}

  void Take(std::span<const float> samples, std::span<IqSample> scratch) {
    for (const IqSample& z : front_end_.Process(samples, scratch)) {
      const double amplitude = std::hypot(z.i, z.q);
      sum_i_ += z.i;
      sum_q_ += z.q;
      amplitude_sum_ += amplitude;
      amplitude_square_sum_ += amplitude * amplitude;
      ++count_;
      if (++in_stretch_ == stretch_samples_) EndStretch();
    }
  }

  double MeanAmplitude() const { return count_ ? amplitude_sum_ / static_cast<double>(count_) : 0; }
  double Steadiness() const { return amplitude_sum_ > 0 ? steady_sum_ / amplitude_sum_ : 0; }
  double Movement() const {
    const double mean = MeanAmplitude();
    if (mean <= 0) return 0;
    const double variance = amplitude_square_sum_ / static_cast<double>(count_) - mean * mean;
    // Rounding can leave the variance of a constant amplitude slightly below zero, and its square
    // root would be NaN.
    return std::sqrt(std::max(variance, 0.0)) / mean;
  }

 private:
  // Taking the length before the sums are cleared drops the stretch's phase, so a slow drift from
  // one stretch to the next costs little.
  void EndStretch() {
    steady_sum_ += std::hypot(sum_i_, sum_q_);
    sum_i_ = sum_q_ = 0;
    in_stretch_ = 0;
  }

  // Declared ahead of stretch_samples_, whose initializer asks it for the output rate.
  BasebandFrontEnd front_end_;
  int stretch_samples_;
  int in_stretch_ = 0;
  double sum_i_ = 0, sum_q_ = 0;  // the phasor sum of this stretch
  double steady_sum_ = 0;         // of the stretches' phasor sums
  double amplitude_sum_ = 0, amplitude_square_sum_ = 0;
  long count_ = 0;
};

class FrequencyMeter {
 public:
  explicit FrequencyMeter(double sample_rate_hz)
      : front_end_({.centre_hz = kFaxCentreHz,
                    .half_band_hz = kFaxHalfBandHz,
                    .sample_rate_hz = sample_rate_hz}),
        discriminator_({.centre_hz = kFaxCentreHz,
                        .half_band_hz = kFaxHalfBandHz,
                        .sample_rate_hz = front_end_.output_rate_hz()}) {}

  void Take(std::span<const float> samples, std::span<IqSample> scratch,
            std::span<float> frequencies) {
    const std::span<const IqSample> baseband = front_end_.Process(samples, scratch);
    discriminator_.Process(baseband, frequencies);
    for (const float hz : frequencies.first(baseband.size())) {
      // The discriminator gives 0 where there is no signal; such samples stay out of the counts,
      // so the shares are of the audible time.
      if (hz <= 0) continue;
      // The discriminator limits its frequencies to 900 to 2900 Hz, so the difference is not
      // negative: 1900 Hz falls in bin (1900 - 900) / 10 = 100.
      const auto bin =
          static_cast<std::size_t>((hz - (kFaxCentreHz - kFaxHalfBandHz)) / kHistogramStepHz);
      ++histogram_[std::min(bin, histogram_.size() - 1)];
      ++count_;
      in_band_ += hz >= kFaxLowHz && hz <= kFaxHighHz;
    }
  }

  // Whether any of the audio was louder than an idle input.
  bool Heard() const { return count_ > 0; }
  double InBandShare() const {
    return count_ ? static_cast<double>(in_band_) / static_cast<double>(count_) : 0;
  }
  // Walks up the histogram to the bin that holds the wanted value and gives its middle: of 1000
  // values, a share of 0.01 asks for the 11th. With nothing counted, both percentiles come out as
  // 2900 Hz and their spread as 0.
  double Percentile(double share) const {
    const auto wanted = static_cast<long>(share * static_cast<double>(count_));
    long seen = 0;
    for (std::size_t bin = 0; bin < histogram_.size(); ++bin) {
      seen += histogram_[bin];
      if (seen > wanted)
        return kFaxCentreHz - kFaxHalfBandHz + (static_cast<double>(bin) + 0.5) * kHistogramStepHz;
    }
    return kFaxCentreHz + kFaxHalfBandHz;
  }

 private:
  // The extra bin takes the upper limit itself: 2900 Hz gives bin 200, the last of 201.
  static constexpr std::size_t kBins =
      static_cast<std::size_t>(2 * kFaxHalfBandHz / kHistogramStepHz) + 1;

  BasebandFrontEnd front_end_;
  FmDiscriminator discriminator_;
  std::array<long, kBins> histogram_{};
  long count_ = 0;
  long in_band_ = 0;
};

}  // namespace

InterfaceHearing ClassifyInterface(std::span<const float> samples, double sample_rate_hz) {
  InterfaceHearing hearing;
  // The carrier must lie below half the sample rate, so rates of 4800 Hz and less are turned away;
  // the negated test refuses NaN too.
  if (!(sample_rate_hz > 2 * kSubcarrierHz)) return hearing;
  CarrierMeter carrier(sample_rate_hz);
  FrequencyMeter frequency(sample_rate_hz);
  std::vector<IqSample> scratch(kBlockSamples);
  std::vector<float> frequencies(kBlockSamples);
  for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
    const std::span<const float> block =
        samples.subspan(at, std::min(kBlockSamples, samples.size() - at));
    // Both meters write to the same scratch, which works because each has finished with it before
    // returning.
    carrier.Take(block, scratch);
    frequency.Take(block, scratch, frequencies);
  }
  hearing.carrier_steadiness = carrier.Steadiness();
  hearing.amplitude_movement = carrier.Movement();
  hearing.fax_band_share = frequency.InBandShare();
  hearing.frequency_spread_hz =
      frequency.Percentile(kHighPercentile) - frequency.Percentile(kLowPercentile);
  hearing.signal = frequency.Heard();
  if (hearing.carrier_steadiness >= kSteadyCarrier &&
      hearing.amplitude_movement >= kMovingAmplitude)
    hearing.kind = InterfaceKind::kAm;
  else if (hearing.fax_band_share >= kMostlyInBand &&
           hearing.frequency_spread_hz >= kMovingFrequencyHz)
    hearing.kind = InterfaceKind::kFm;
  return hearing;
}

std::string DescribeHearing(const InterfaceHearing& hearing) {
  if (hearing.kind == InterfaceKind::kAm) return "am (a 2400 Hz carrier whose amplitude moves)";
  if (hearing.kind == InterfaceKind::kFm) return "fm (a tone moving between 1500 and 2300 Hz)";
  if (!hearing.signal) return "neither am nor fm (no signal)";
  char text[160];
  std::snprintf(text, sizeof text,
                "neither am nor fm (2400 Hz carrier steadiness %.2f, amplitude movement %.2f; "
                "%.0f%% of the time in the fax band, moving %.0f Hz)",
                hearing.carrier_steadiness, hearing.amplitude_movement,
                100 * hearing.fax_band_share, hearing.frequency_spread_hz);
  return text;
}

}  // namespace orvex::receiver
