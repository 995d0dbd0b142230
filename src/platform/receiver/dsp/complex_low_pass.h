// A third-order Butterworth low-pass on both parts of a complex baseband
// signal: a first-order section and a second-order one (Q = 1), designed by
// the bilinear transform. After a mixer it keeps the band around the mixing
// frequency and removes the mirror image at twice it, which a second order
// lets through once the signal is decimated from 48 kHz.
#pragma once

#include <span>

#include "platform/receiver/dsp/iq_sample.h"

namespace orvex::receiver {

class ComplexLowPass {
 public:
  ComplexLowPass(double corner_hz, double sample_rate_hz);
  // Filters the samples in place.
  void Process(std::span<IqSample> samples);
  void Reset();

 private:
  struct FirstOrder {
    float b0 = 0, a1 = 0;  // b1 = b0
    float x1 = 0, y1 = 0;
    float Step(float x) {
      const float y = b0 * (x + x1) - a1 * y1;
      x1 = x;
      y1 = y;
      return y;
    }
  };
  struct SecondOrder {
    float b0 = 0, a1 = 0, a2 = 0;  // b1 = 2 b0, b2 = b0
    float z1 = 0, z2 = 0;          // transposed direct form II
    float Step(float x) {
      const float y = b0 * x + z1;
      z1 = 2 * b0 * x - a1 * y + z2;
      z2 = b0 * x - a2 * y;
      return y;
    }
  };
  struct Part {
    FirstOrder first;
    SecondOrder second;
  };
  Part i_;
  Part q_;
};

}  // namespace orvex::receiver
