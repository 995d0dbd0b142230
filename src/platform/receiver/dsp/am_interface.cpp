#include "platform/receiver/dsp/am_interface.h"

#include <algorithm>

namespace orvex::receiver {
namespace {

// The envelope's band: a satellite line of 2080 words in half a second
// carries detail up to 2080 Hz, but the station samples a line only 640
// times; beyond about this the detail would only alias.
constexpr double kEnvelopeBandHz = 1200;

}  // namespace

AmInterface::AmInterface(double sample_rate_hz)
    : front_end_({.centre_hz = kSubcarrierHz,
                  .half_band_hz = kEnvelopeBandHz,
                  .sample_rate_hz = sample_rate_hz}),
      envelope_(front_end_.output_rate_hz()),
      regenerator_(
          {.sample_rate_hz = front_end_.output_rate_hz(), .decimation = front_end_.decimation()}),
      baseband_(kBlockSamples),
      frequency_(kBlockSamples) {}

void AmInterface::Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) {
  while (!samples.empty()) {
    const std::size_t n = std::min(samples.size(), kBlockSamples);
    const std::span<const IqSample> baseband = front_end_.Process(samples.first(n), baseband_);
    const std::span<float> frequency(frequency_.data(), baseband.size());
    envelope_.Process(baseband, frequency);
    regenerator_.Process(frequency, edges);
    samples = samples.subspan(n);
  }
}

void AmInterface::Reset() {
  front_end_.Reset();
  envelope_.Reset();
  regenerator_.Reset();
}

}  // namespace orvex::receiver
