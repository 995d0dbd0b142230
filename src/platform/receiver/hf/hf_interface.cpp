#include "platform/receiver/hf/hf_interface.h"

#include <algorithm>
#include <cmath>

namespace orvex::receiver {
namespace {

// The low-pass reaches this far beyond black and white. Measured on the
// off-air chart: 600 Hz let more stray dots into its paper.
constexpr double kBandMarginHz = 800;
// A phase step faster than this beyond white reads as the phase going
// back. Measured on the off-air chart against an ideal demodulator: 1300
// Hz kept more of the ink at line crossings but dotted the paper, 1600
// the other way round.
constexpr double kFastestBeyondWhiteHz = 1450;
// The jitter filter: a quarter of a pixel, 0.2 ms at 120 lines a minute.
constexpr double kJitterPixels = 0.256;
// The demodulator works at the lowest rate of at least this many samples
// a second that the audio's rate divides into, as the fm interface does,
// and of at least this many times the low-pass's corner, so that a wide
// shift (1000 to 5000 Hz) keeps its band clear of the decimation's mirror.
constexpr double kLowestDemodulatorRateHz = 5000;
constexpr double kLowestRateOfCorner = 2.5;
constexpr double kStationPixelsPerLine = 640;
// The smoothing's window: three of the station's pixels. Measured on the
// off-air chart and the test chart at 5 dB: two left more stray dots in
// the paper, and more of the noise.
constexpr double kSmoothingPixels = 3;
constexpr double kHfLinesPerMinute = 120;  // when the station's rate is not known
constexpr double kWidestToleranceOfSpan = 3.0 / 8;
// A step that a cycle ends at runs from within this share of the span of
// one end to within it of the other, its far end seen within a pixel.
constexpr double kStepEndOfSpan = 1.0 / 8;
constexpr double kStepAheadPixels = 1;
// It crosses the middle at most this long after it left the near end.
// Measured on the off-air chart against the ideal demodulator and on the
// test chart (before the two limits below): 0.35 ms let more stray dots
// into the paper and kept less of the clean chart, 0.5 ms lost ink at line
// crossings; the filters round the sides of the thinnest lines more slowly
// than the chart's stripes.
constexpr double kSharpestStepS = 0.00042;
// Only a stretch this short since the step before ends at a step: thin
// stripes and lines, where the straddling cycles are a good part of the
// picture. After a wide area the step would stretch the area's last cycle
// (a black area's would read darker than black before the step); 4 ms
// kept 0.7 points less of the clean chart.
constexpr double kShortestStretchS = 0.007;
// No cycle is made more than this much longer or shorter: what reads the
// frequencies themselves sees them near the picture's ends. Measured: 1.8
// let the start tone's survey miss an IOC 288 start tone, and a 60 lpm
// live reception settle crooked; 1.5 kept 0.8 points less of the clean
// chart and 0.7 less of it at 10 dB.
constexpr double kMostStretch = 1.7;

double Centre(const HfParams& p) {
  return (p.black_hz + p.white_hz) / 2;
}
double Span(const HfParams& p) {
  return std::fabs(p.white_hz - p.black_hz);
}
double Corner(const HfParams& p) {
  return Span(p) / 2 + kBandMarginHz;
}
int DecimationFor(const HfParams& p) {
  const double lowest = std::max(kLowestDemodulatorRateHz, kLowestRateOfCorner * Corner(p));
  return std::max(1, static_cast<int>(p.sample_rate_hz / lowest));
}
double OutputRate(const HfParams& p) {
  return p.sample_rate_hz / DecimationFor(p);
}

double PixelSeconds(const HfParams& p) {
  const double lines_per_minute = p.lines_per_minute > 0 ? p.lines_per_minute : kHfLinesPerMinute;
  return 60 / (lines_per_minute * kStationPixelsPerLine);
}

// `first_position` and `decimation` place the values in the input. Where a
// station pixel is shorter than a cycle near the dark end (240 lpm), the
// thin stripes hold no whole cycle to end at a step, and the oscillator
// only integrates.
StepAlignedParams RegenerationFor(const HfParams& p, double first_position, int decimation) {
  const double end = kStepEndOfSpan * Span(p);
  const double low_hz = std::min(p.black_hz, p.white_hz) + end;
  return {.sample_rate_hz = OutputRate(p),
          .decimation = decimation,
          .first_position = first_position,
          .low_hz = low_hz,
          .high_hz = std::max(p.black_hz, p.white_hz) - end,
          .sharpest_s = kSharpestStepS,
          .ahead_values =
              static_cast<int>(std::lround(kStepAheadPixels * PixelSeconds(p) * OutputRate(p))),
          .shortest_stretch_s = kShortestStretchS,
          .most_stretch = kMostStretch,
          .align = PixelSeconds(p) * low_hz >= 1};
}

SmootherParams SmoothingFor(const HfParams& p) {
  const auto window =
      static_cast<int>(std::lround(kSmoothingPixels * PixelSeconds(p) * OutputRate(p)));
  return {.window_samples = window | 1,
          .widest_tolerance_hz = static_cast<float>(kWidestToleranceOfSpan * Span(p))};
}

}  // namespace

HfInterface::HfInterface(const HfParams& params)
    : mixer_(Centre(params), params.sample_rate_hz),
      low_pass_({.corner_hz = Corner(params),
                 .sample_rate_hz = params.sample_rate_hz,
                 .decimation = DecimationFor(params)}),
      discriminator_(
          {.centre_hz = Centre(params),
           .fastest_hz = std::max(params.black_hz, params.white_hz) + kFastestBeyondWhiteHz,
           .sample_rate_hz = OutputRate(params)}),
      jitter_(kJitterPixels * PixelSeconds(params), OutputRate(params)),
      smoother_(SmoothingFor(params)),
      regenerator_(RegenerationFor(
          params,
          -low_pass_.delay_samples() - (PhaseDiscriminator::kDelaySamples +
                                        jitter_.delay_samples() + smoother_.delay_samples()) *
                                           low_pass_.decimation(),
          low_pass_.decimation())),
      mixed_(kBlockSamples),
      baseband_(kBlockSamples),
      frequency_(kBlockSamples),
      smoothed_(kBlockSamples) {}

void HfInterface::Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) {
  while (!samples.empty()) {
    const std::size_t n = std::min(samples.size(), kBlockSamples);
    mixer_.Process(samples.first(n), mixed_);
    const std::size_t kept =
        low_pass_.Process(std::span<const IqSample>(mixed_.data(), n), baseband_);
    const std::span<float> frequency(frequency_.data(), kept);
    const std::span<float> smoothed(smoothed_.data(), kept);
    discriminator_.Process(std::span<const IqSample>(baseband_.data(), kept), frequency);
    jitter_.Process(frequency);
    smoother_.Process(frequency, smoothed);
    regenerator_.Process(smoothed, edges);
    samples = samples.subspan(n);
  }
}

void HfInterface::Reset() {
  mixer_.Reset();
  low_pass_.Reset();
  discriminator_.Reset();
  jitter_.Reset();
  smoother_.Reset();
  regenerator_.Reset();
}

}  // namespace orvex::receiver
