#include "platform/receiver/dsp/fm_interface.h"

#include <algorithm>
#include <cmath>

namespace orvex::receiver {
namespace {

// The low-pass reaches this far beyond black and white: room for the
// picture's changes, which spread the signal by some hundreds of Hz.
constexpr double kBandMarginHz = 600;
// The station's line of 640 samples: the smoothing spans about two of them.
constexpr double kStationPixelsPerLine = 640;
constexpr double kSmoothingPixels = 2;
constexpr double kHfLinesPerMinute = 120;  // when the station's rate is not known
// However noisy the signal, values further apart than this part of the
// black-white span are never averaged together.
constexpr double kWidestToleranceOfSpan = 3.0 / 8;

double Centre(const FmParams& p) {
  return (p.black_hz + p.white_hz) / 2;
}
double Span(const FmParams& p) {
  return std::fabs(p.white_hz - p.black_hz);
}
FrontEndParams FrontEndFor(const FmParams& p) {
  return {.centre_hz = Centre(p),
          .half_band_hz = Span(p) / 2 + kBandMarginHz,
          .sample_rate_hz = p.sample_rate_hz};
}

SmootherParams SmoothingFor(const FmParams& p, double rate_hz) {
  const double lines_per_minute = p.lines_per_minute > 0 ? p.lines_per_minute : kHfLinesPerMinute;
  const double pixel_s = 60 / (lines_per_minute * kStationPixelsPerLine);
  const auto window = static_cast<int>(std::lround(kSmoothingPixels * pixel_s * rate_hz));
  return {.window_samples = window | 1,
          .widest_tolerance_hz = static_cast<float>(kWidestToleranceOfSpan * Span(p))};
}

}  // namespace

FmInterface::FmInterface(const FmParams& params)
    : front_end_(FrontEndFor(params)),
      discriminator_({.centre_hz = Centre(params),
                      .half_band_hz = Span(params) / 2 + kBandMarginHz,
                      .sample_rate_hz = front_end_.output_rate_hz()}),
      smoother_(SmoothingFor(params, front_end_.output_rate_hz())),
      regenerator_({.sample_rate_hz = front_end_.output_rate_hz(),
                    .decimation = front_end_.decimation(),
                    .first_position = -static_cast<double>(smoother_.delay_samples()) *
                                      static_cast<double>(front_end_.decimation())}),
      baseband_(kBlockSamples),
      frequency_(kBlockSamples),
      smoothed_(kBlockSamples) {}

void FmInterface::Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) {
  while (!samples.empty()) {
    const std::size_t n = std::min(samples.size(), kBlockSamples);
    const std::span<const IqSample> baseband = front_end_.Process(samples.first(n), baseband_);
    const std::span<float> frequency(frequency_.data(), baseband.size());
    const std::span<float> smoothed(smoothed_.data(), baseband.size());
    discriminator_.Process(baseband, frequency);
    smoother_.Process(frequency, smoothed);
    regenerator_.Process(smoothed, edges);
    samples = samples.subspan(n);
  }
}

void FmInterface::Reset() {
  front_end_.Reset();
  discriminator_.Reset();
  smoother_.Reset();
  regenerator_.Reset();
}

}  // namespace orvex::receiver
