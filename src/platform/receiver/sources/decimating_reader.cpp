#include "platform/receiver/sources/decimating_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace orvex::receiver {
namespace {

// The band kept: everything a fax or satellite signal puts into audio.
constexpr double kPassHz = 4500;
// Kept samples come at least this often (a 48 kHz input keeps every 4th).
constexpr double kLowestOutputRateHz = 10000;
constexpr int kLargestRest = 3;
// What folds back into the band is this far down.
constexpr double kStopAttenuationDb = 60;
// Input read per call of the reader below.
constexpr std::size_t kChunkSamples = 8192;
// Taps are taken eight at a time.
constexpr std::size_t kLanes = 8;
using Lanes = float __attribute__((vector_size(kLanes / 2 * sizeof(float))));

// The modified Bessel function of order 0, by its series.
double BesselI0(double x) {
  double sum = 1;
  double term = 1;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-12) break;
  }
  return sum;
}

// Kaiser's window for the attenuation, at `from_centre` of `half`.
double KaiserWindow(double from_centre, double half) {
  const double beta = 0.1102 * (kStopAttenuationDb - 8.7);
  const double r = from_centre / half;
  return BesselI0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / BesselI0(beta);
}

// Taps on each side of the centre of a Kaiser low-pass with this transition
// (in radians per sample).
double KaiserHalfWidth(double transition) {
  return (kStopAttenuationDb - 7.95) / (2.285 * transition) / 2;
}

// The windowed sinc with its cutoff at `cutoff` of the sample rate, 2 x half
// + 1 taps, without gain at DC.
std::vector<double> WindowedSinc(double cutoff, std::size_t half) {
  std::vector<double> taps(2 * half + 1);
  double sum = 0;
  for (std::size_t k = 0; k < taps.size(); ++k) {
    const double from_centre = static_cast<double>(k) - static_cast<double>(half);
    const double x = 2 * std::numbers::pi * cutoff * from_centre;
    taps[k] = (from_centre == 0 ? 1 : std::sin(x) / x) *
              KaiserWindow(from_centre, static_cast<double>(half));
    sum += taps[k];
  }
  for (double& tap : taps)
    tap /= sum;
  return taps;
}

float Sum(Lanes lanes) {
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

}  // namespace

// Halving the rate: a half-band low-pass (cutoff at a quarter of the rate,
// so every other tap but the centre is zero) that passes kPassHz and stops
// what folds onto it. Output n is centred on input 2n; it weighs input 2n
// by the centre tap and the odd inputs around it in pairs, so it is a
// short filter on the odd inputs alone, taken four outputs at a time.
class DecimatingReader::HalfBand {
 public:
  explicit HalfBand(double rate_hz) {
    const double transition = 2 * std::numbers::pi * (rate_hz / 2 - 2 * kPassHz) / rate_hz;
    // The outermost taps are odd ones: the centre's distance to them is odd.
    pairs_ = static_cast<std::size_t>(std::ceil((KaiserHalfWidth(transition) + 1) / 2));
    const std::size_t half = 2 * pairs_ - 1;
    const std::vector<double> taps = WindowedSinc(0.25, half);
    centre_ = static_cast<float>(taps[half]);
    for (std::size_t j = 0; j < pairs_; ++j)
      pair_taps_.push_back(static_cast<float>(taps[half + 2 * j + 1]));
    // Silence before the stream: the odd inputs the first outputs reach back to.
    odd_.assign(pairs_, 0.0f);
  }

  // Takes the next inputs and appends the outputs they complete.
  void Process(std::span<const float> in, std::vector<float>& out) {
    std::size_t k = 0;
    if (have_even_ && k < in.size()) {
      odd_.push_back(in[k++]);
      have_even_ = false;
    }
    const std::size_t pairs_in = (in.size() - k) / 2;
    const std::size_t even_at = even_.size();
    const std::size_t odd_at = odd_.size();
    even_.resize(even_at + pairs_in);
    odd_.resize(odd_at + pairs_in);
    for (std::size_t i = 0; i < pairs_in; ++i, k += 2) {
      even_[even_at + i] = in[k];
      odd_[odd_at + i] = in[k + 1];
    }
    if (k < in.size()) {
      even_.push_back(in[k]);
      have_even_ = true;
    }
    // Output n needs even input n and odd inputs n - pairs .. n + pairs - 1;
    // odd_ begins at odd input first_ - pairs, even_ at even input first_.
    const std::size_t ready = std::min(
        even_.size(), odd_.size() >= 2 * pairs_ ? odd_.size() - 2 * pairs_ + 1 : std::size_t{0});
    const std::size_t out_at = out.size();
    out.resize(out_at + ready);
    float* to = out.data() + out_at;
    std::size_t n = 0;
    for (; n + 4 <= ready; n += 4)
      Four(n, to + n);
    for (; n < ready; ++n)
      to[n] = One(n);
    even_.erase(even_.begin(), even_.begin() + static_cast<std::ptrdiff_t>(n));
    odd_.erase(odd_.begin(), odd_.begin() + static_cast<std::ptrdiff_t>(n));
  }

 private:
  // Odd input n - 1 - j and n + j, as kept, for output n: odd_[n + pairs - 1
  // - j] and odd_[n + pairs + j].
  float One(std::size_t n) const {
    float sum = centre_ * even_[n];
    for (std::size_t j = 0; j < pairs_; ++j)
      sum += pair_taps_[j] * (odd_[n + pairs_ - 1 - j] + odd_[n + pairs_ + j]);
    return sum;
  }
  // Four outputs at once, each summed in One's order.
  void Four(std::size_t n, float* to) const {
    Lanes even;
    std::memcpy(&even, &even_[n], sizeof even);
    Lanes sum = centre_ * even;
    for (std::size_t j = 0; j < pairs_; ++j) {
      Lanes before;
      Lanes after;
      std::memcpy(&before, &odd_[n + pairs_ - 1 - j], sizeof before);
      std::memcpy(&after, &odd_[n + pairs_ + j], sizeof after);
      sum += pair_taps_[j] * (before + after);
    }
    std::memcpy(to, &sum, sizeof sum);
  }

  std::size_t pairs_ = 0;
  float centre_ = 0;
  std::vector<float> pair_taps_;  // for odd distances 1, 3, 5 ...
  std::vector<float> even_;
  std::vector<float> odd_;
  bool have_even_ = false;  // even_ holds one more than odd_: the next input is odd
};

int DecimatingReader::FactorFor(double sample_rate_hz) {
  // Halvings cost little; an odd rest of more than 3 needs a long filter.
  for (int factor = static_cast<int>(sample_rate_hz / kLowestOutputRateHz); factor > 1; --factor) {
    int rest = factor;
    while (rest % 2 == 0)
      rest /= 2;
    if (rest <= kLargestRest) return factor;
  }
  return 1;
}

DecimatingReader::DecimatingReader(std::unique_ptr<SampleReader> reader, int factor)
    : reader_(std::move(reader)), factor_(std::max(1, factor)) {
  Build();
}

bool DecimatingReader::Rewind() {
  if (!reader_->Rewind()) return false;
  Build();
  return true;
}

void DecimatingReader::Build() {
  halvings_.clear();
  rest_input_.clear();
  ready_.clear();
  next_ready_ = 0;
  ended_ = false;
  // Halvings as long as the factor is even, then the rest in one filter.
  double rate = reader_->sample_rate_hz();
  int rest = factor_;
  while (rest % 2 == 0) {
    halvings_.push_back(std::make_unique<HalfBand>(rate));
    rate /= 2;
    rest /= 2;
  }
  rest_factor_ = rest;
  if (rest_factor_ > 1) {
    const double stop_hz = rate / rest_factor_ - kPassHz;
    const double transition = 2 * std::numbers::pi * (stop_hz - kPassHz) / rate;
    half_ = static_cast<std::size_t>(std::ceil(KaiserHalfWidth(transition)));
    const std::vector<double> taps = WindowedSinc((kPassHz + stop_hz) / 2 / rate, half_);
    // Zeros after the last tap make whole vectors of them.
    taps_.assign((taps.size() + kLanes - 1) / kLanes * kLanes, 0.0f);
    std::copy(taps.begin(), taps.end(), taps_.begin());
    rest_input_.assign(half_, 0.0f);  // silence before the stream
  }
}

DecimatingReader::~DecimatingReader() = default;

float DecimatingReader::Output(const float* window) const {
  // Two vectors of four running sums: a few vector operations per eight
  // taps instead of one long chain of dependent additions.
  Lanes low{};
  Lanes high{};
  for (std::size_t k = 0; k < taps_.size(); k += kLanes) {
    Lanes tap_low;
    Lanes tap_high;
    Lanes x_low;
    Lanes x_high;
    std::memcpy(&tap_low, &taps_[k], sizeof tap_low);
    std::memcpy(&tap_high, &taps_[k + kLanes / 2], sizeof tap_high);
    std::memcpy(&x_low, window + k, sizeof x_low);
    std::memcpy(&x_high, window + k + kLanes / 2, sizeof x_high);
    low += tap_low * x_low;
    high += tap_high * x_high;
  }
  return Sum(low + high);
}

// The filter of what is left after the halvings: output n weighs input
// n x rest - half to n x rest + half (input indexes counted from the first
// one this filter took, silence before it).
void DecimatingReader::RestFilter(std::span<const float> in, std::vector<float>& out) {
  rest_input_.insert(rest_input_.end(), in.begin(), in.end());
  const auto rest = static_cast<std::size_t>(rest_factor_);
  std::size_t first = 0;  // of rest_input_, the next window's start
  while (first + taps_.size() <= rest_input_.size()) {
    out.push_back(Output(rest_input_.data() + first));
    first += rest;
  }
  rest_input_.erase(rest_input_.begin(), rest_input_.begin() + static_cast<std::ptrdiff_t>(first));
}

std::size_t DecimatingReader::Read(std::span<float> out) {
  while (ready_.size() - next_ready_ < out.size() && !ended_) {
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(next_ready_));
    next_ready_ = 0;
    chunk_.resize(kChunkSamples);
    const std::size_t got = reader_->Read(chunk_);
    if (got == 0) {
      ended_ = true;
      break;
    }
    chunk_.resize(got);
    for (const auto& halving : halvings_) {
      stage_.clear();
      halving->Process(chunk_, stage_);
      std::swap(chunk_, stage_);
    }
    if (rest_factor_ > 1) {
      RestFilter(chunk_, ready_);
    } else {
      ready_.insert(ready_.end(), chunk_.begin(), chunk_.end());
    }
  }
  const std::size_t n = std::min(out.size(), ready_.size() - next_ready_);
  std::copy_n(ready_.begin() + static_cast<std::ptrdiff_t>(next_ready_), n, out.begin());
  next_ready_ += n;
  return n;
}

}  // namespace orvex::receiver
