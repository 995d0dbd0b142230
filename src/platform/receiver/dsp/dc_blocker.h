// DC removal in front of the comparator: a one-pole high-pass (a differentiator
// followed by a leaky integrator). A sound card or a receiver's audio output
// often carries an offset; without this the comparator's two thresholds would
// sit off-centre and the high and low halves of every cycle would differ.
#pragma once

#include <span>

namespace orvex::receiver {

class DcBlocker {
 public:
  explicit DcBlocker(double sample_rate_hz);
  // Filters the samples in place.
  void Process(std::span<float> samples);
  void Reset();

 private:
  float pole_ = 0;
  float previous_in_ = 0;
  float previous_out_ = 0;
};

}  // namespace orvex::receiver
