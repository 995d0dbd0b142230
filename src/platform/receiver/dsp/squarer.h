// The software squarer: what the small interface box did to the receiver's
// audio before it reached DSR. DC removal (by the band-pass's high-pass
// section when there is one), an optional band-pass, and a
// comparator with hysteresis whose edges are placed between samples; both the
// rising and the falling edges come out, so the receiver can time full periods
// (rising edges only) or half periods (every edge).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/receiver/dsp/band_pass.h"
#include "platform/receiver/dsp/dc_blocker.h"
#include "platform/receiver/dsp/edge_comparator.h"
#include "platform/receiver/dsp/receiver_interface.h"

namespace orvex::receiver {

struct SquarerParams {
  double sample_rate_hz = 11025;
  BandEdges band;  // none by default
  // Falling edges placed as exactly as rising ones (see EdgeComparator).
  bool locate_falling = true;
};

class Squarer : public ReceiverInterface {
 public:
  explicit Squarer(const SquarerParams& params);
  // An edge is decided a few samples after its crossing.
  void Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) override;
  void Reset() override;
  double sample_rate_hz() const { return params_.sample_rate_hz; }

 private:
  static constexpr std::size_t kBlockSamples = 1024;

  SquarerParams params_;
  DcBlocker dc_blocker_;
  BandPass band_pass_;
  EdgeComparator comparator_;
  std::vector<float> block_;
};

}  // namespace orvex::receiver
