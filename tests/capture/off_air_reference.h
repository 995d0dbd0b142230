// A reference to judge a received off-air picture by: what an ideal
// demodulator makes of the same recording at the same pixels. The audio's
// phase comes from its analytic signal (a windowed Hilbert transformer), and
// each pixel's frequency is the phase advance across the pixel, which is as
// much of the signal as one pixel can hold. The levels then follow from the
// receiver's own black and white, read 0.27% low as the receiver reads them.
// Where the received picture is dark but the reference is paper, the
// receiver added a stray dot; where the reference shows ink and the picture
// paper, it lost detail.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace orvex::test {

// The unwrapped phase of a recording, one value a sample.
class RecordingPhase {
 public:
  // Empty when the file cannot be read.
  static RecordingPhase Of(const std::string& path) {
    RecordingPhase p;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file || info.channels != 1) {
      if (file) sf_close(file);
      return p;
    }
    std::vector<float> audio(static_cast<std::size_t>(info.frames));
    sf_read_float(file, audio.data(), info.frames);
    sf_close(file);
    p.rate_hz_ = info.samplerate;
    p.Unwrap(audio);
    return p;
  }

  bool empty() const { return phase_.empty(); }
  // Mean frequency over [t - width / 2, t + width / 2], times in seconds.
  double FrequencyAround(double t_s, double width_s) const {
    const double advance = At(t_s + width_s / 2) - At(t_s - width_s / 2);
    return advance / (2 * std::numbers::pi * width_s);
  }

 private:
  static constexpr int kHalfTaps = 31;

  void Unwrap(const std::vector<float>& x) {
    // The Hilbert transformer's odd taps 2 / (pi n), Blackman-windowed.
    std::vector<double> taps(2 * kHalfTaps + 1, 0.0);
    for (int n = -kHalfTaps; n <= kHalfTaps; ++n) {
      if (n % 2 == 0) continue;
      const double w = std::numbers::pi * n / kHalfTaps;
      const double window = 0.42 + 0.5 * std::cos(w) + 0.08 * std::cos(2 * w);
      taps[static_cast<std::size_t>(n + kHalfTaps)] = 2 / (std::numbers::pi * n) * window;
    }
    const auto count = static_cast<long>(x.size());
    phase_.assign(x.size(), 0.0);
    double previous = 0;
    double unwrapped = 0;
    for (long i = kHalfTaps; i + kHalfTaps < count; ++i) {
      double q = 0;
      for (int n = -kHalfTaps; n <= kHalfTaps; n += 2)
        q += taps[static_cast<std::size_t>(n + kHalfTaps)] * x[static_cast<std::size_t>(i - n)];
      const double angle = std::atan2(q, x[static_cast<std::size_t>(i)]);
      double step = angle - previous;
      if (step > std::numbers::pi) step -= 2 * std::numbers::pi;
      if (step < -std::numbers::pi) step += 2 * std::numbers::pi;
      unwrapped += step;
      previous = angle;
      phase_[static_cast<std::size_t>(i)] = unwrapped;
    }
  }

  double At(double t_s) const {
    const double s = t_s * rate_hz_;
    const auto i = static_cast<long>(std::floor(s));
    if (i < 0 || i + 1 >= static_cast<long>(phase_.size())) return 0;
    const double f = s - static_cast<double>(i);
    return phase_[static_cast<std::size_t>(i)] * (1 - f) +
           phase_[static_cast<std::size_t>(i + 1)] * f;
  }

  double rate_hz_ = 0;
  std::vector<double> phase_;
};

// How a received picture compares with the reference.
struct ReferenceMatch {
  double offset_pixels = 0;  // the reference's pixels best placed this far along the line
  double within_one = 0;     // share of pixels within one level of the reference
  double mean_error = 0;     // mean absolute level difference
  double added_dots = 0;     // share of the reference's paper (13 to 15) received at 9 or darker
  double lost_ink = 0;       // share of the reference's ink (0 to 4) received at 12 or lighter
};

}  // namespace orvex::test
