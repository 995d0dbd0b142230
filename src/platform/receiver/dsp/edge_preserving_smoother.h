// Smooths a demodulated frequency without blurring the picture: each value
// becomes the mean of the values within a window around it that lie close
// to it. In a flat area the whole window is averaged and the noise falls;
// next to a step from black to white, and around a thin line, the values of
// the other side differ by far more than the tolerance and are left out, so
// the step stays where it was and the line keeps its depth.
//
// The tolerance follows the noise: a few times the typical change from one
// value to the next (big changes, which are the picture's steps, clipped),
// never more than a set share of the black-white span. A clean signal is
// then barely touched, a noisy one averaged as far as its steps allow.
#pragma once

#include <span>
#include <vector>

namespace orvex::receiver {

struct SmootherParams {
  int window_samples = 13;  // odd
  float widest_tolerance_hz = 300;
};

class EdgePreservingSmoother {
 public:
  explicit EdgePreservingSmoother(const SmootherParams& params);
  // out[k] is the smoothed value of the input `delay_samples()` before
  // in[k]; the stream is taken to begin after zeros (no signal), and a 0
  // stays 0. `out` holds at least as many values as `in`.
  void Process(std::span<const float> in, std::span<float> out);
  void Reset();
  int delay_samples() const { return window_ / 2; }

 private:
  int window_;
  float widest_tolerance_hz_;
  std::vector<float> buffer_;  // the last window - 1 values, then the block
  float change_hz_;            // the typical change from one value to the next
  // For the values of a block: their tolerance, and the sum and count of
  // the values near them.
  std::vector<float> tolerance_;
  std::vector<float> sum_;
  std::vector<float> count_;
};

}  // namespace orvex::receiver
