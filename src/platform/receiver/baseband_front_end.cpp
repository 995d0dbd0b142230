#include "platform/receiver/baseband_front_end.h"

#include <cmath>

namespace orvex::receiver {
namespace {

// The demodulators work at about this rate whatever the audio's: enough for
// the fax band's width, few enough values to smooth over cheaply.
constexpr double kDemodulatorRateHz = 8000;

int DecimationFor(double sample_rate_hz) {
  const auto factor = static_cast<int>(std::lround(sample_rate_hz / kDemodulatorRateHz));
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
