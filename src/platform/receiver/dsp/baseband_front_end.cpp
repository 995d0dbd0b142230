#include "platform/receiver/dsp/baseband_front_end.h"

#include <cmath>

namespace orvex::receiver {
namespace {

// The demodulators work at the lowest rate of at least this many samples a
// second that the audio's rate divides into: room for the band around the
// mixing frequency (1000 Hz each way for HF fax) and the low-pass's skirt.
// Measured against 8000 on the test transmitter at 11025 Hz: as clean or
// cleaner in noise (10 dB, smooth greys 99.7% against 98.7% within one
// level) at half the work.
constexpr double kLowestDemodulatorRateHz = 5000;

int DecimationFor(double sample_rate_hz) {
  const auto factor = static_cast<int>(sample_rate_hz / kLowestDemodulatorRateHz);
  return factor < 1 ? 1 : factor;
}

}  // namespace

BasebandFrontEnd::BasebandFrontEnd(const FrontEndParams& params)
    : decimation_(DecimationFor(params.sample_rate_hz)),
      output_rate_hz_(params.sample_rate_hz / decimation_),
      mixer_(params.centre_hz, params.sample_rate_hz),
      low_pass_(params.half_band_hz, params.sample_rate_hz) {}

std::span<const IqSample> BasebandFrontEnd::Process(std::span<const float> samples,
                                                    std::span<IqSample> scratch) {
  const std::span<IqSample> baseband = scratch.first(samples.size());
  mixer_.Process(samples, baseband);
  low_pass_.Process(baseband);
  std::size_t kept = 0;
  auto k = static_cast<std::size_t>(skip_);
  for (; k < baseband.size(); k += static_cast<std::size_t>(decimation_))
    baseband[kept++] = baseband[k];
  skip_ = static_cast<int>(k - baseband.size());
  return baseband.first(kept);
}

void BasebandFrontEnd::Reset() {
  mixer_.Reset();
  low_pass_.Reset();
  skip_ = 0;
}

}  // namespace orvex::receiver
