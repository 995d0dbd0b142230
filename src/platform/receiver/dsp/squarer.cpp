/*
 * Cuts the audio into blocks and sends each through DC removal, band-pass and comparator, in that
 * order.
 */
#include "platform/receiver/dsp/squarer.h"

#include <algorithm>

namespace orvex::receiver {

Squarer::Squarer(const SquarerParams& params)
    : params_(params),
      dc_blocker_(params.sample_rate_hz),
      band_pass_(params.sample_rate_hz, params.band),
      comparator_(params.sample_rate_hz, params.locate_falling),
      block_(kBlockSamples) {}

void Squarer::Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) {
  while (!samples.empty()) {
    const std::size_t n = std::min(samples.size(), kBlockSamples);
    const std::span<float> block(block_.data(), n);
    // The filters work in place and the input is const, so each block is copied first; 2500
    // samples go through as 1024, 1024 and 452.
    std::copy_n(samples.begin(), n, block.begin());
    if (!band_pass_.removes_dc()) dc_blocker_.Process(block);
    band_pass_.Process(block);
    comparator_.Process(block, edges);
    samples = samples.subspan(n);
  }
}

void Squarer::Reset() {
  dc_blocker_.Reset();
  band_pass_.Reset();
  comparator_.Reset();
}

}  // namespace orvex::receiver
