// An optional band-pass in front of the comparator: a second-order Butterworth
// high-pass at the lower edge and low-pass at the upper edge. On a noisy
// off-air signal it keeps hiss outside the fax band from moving the zero
// crossings; a clean signal needs none.
#pragma once

#include <span>

namespace orvex::receiver {

struct BandEdges {
  double low_hz = 0;   // 0: no high-pass section
  double high_hz = 0;  // 0: no low-pass section
};

// The band around a fax signal's black and white frequencies, with room for
// the sidebands of the start and stop tones.
BandEdges FaxBand(double black_hz, double white_hz);

class BandPass {
 public:
  BandPass(double sample_rate_hz, BandEdges edges);
  // Filters the samples in place.
  void Process(std::span<float> samples);
  void Reset();
  bool enabled() const { return high_pass_.active || low_pass_.active; }
  // A high-pass section removes DC as well.
  bool removes_dc() const { return high_pass_.active; }

 private:
  struct Biquad {
    bool active = false;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;  // transposed direct form II state
    void Run(std::span<float> samples);
    float Step(float x) {
      const float y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  Biquad high_pass_;
  Biquad low_pass_;
};

}  // namespace orvex::receiver
