#include "platform/receiver/hf/step_aligned_regenerator.h"

#include <algorithm>

namespace orvex::receiver {
namespace {

constexpr double kHalfCycle = 0.5;
// A part cycle shorter than this would read as no frequency at all (the
// receiver takes a period of under 19 ticks of its 1.19 MHz timer for a
// glitch); the step then keeps the cycle as it runs.
constexpr double kShortestCycleS = 40e-6;
// A value stands for the span from its own time to the next one's: the
// crossing between two values lies half a value later than between their
// times.
constexpr double kValueMiddle = 0.5;

}  // namespace

StepAlignedRegenerator::StepAlignedRegenerator(const StepAlignedParams& params)
    : params_(params),
      cycles_per_hz_(1 / params.sample_rate_hz),
      middle_hz_(static_cast<float>((params.low_hz + params.high_hz) / 2)),
      sharpest_values_(params.sharpest_s * params.sample_rate_hz),
      stretch_values_(params.shortest_stretch_s * params.sample_rate_hz),
      shortest_cycle_values_(kShortestCycleS * params.sample_rate_hz) {
  params_.ahead_values = std::max(params_.ahead_values, 1);
  Reset();
}

void StepAlignedRegenerator::Reset() {
  buffer_.clear();
  index_ = 0;
  side_ = Side::kUnknown;
  left_side_ = 0;
  last_step_ = -stretch_values_ - 1;
  step_waits_ = false;
  // As if just past a falling edge: the first edge rises, half a cycle on.
  phase_ = kHalfCycle;
  fallen_ = true;
  held_count_ = 0;
  last_rise_ = rise_before_ = 0;
  rises_ = 0;
  last_rise_at_step_ = false;
}

double StepAlignedRegenerator::Position(double at) const {
  return std::max(params_.first_position + at * params_.decimation, 0.0);
}

void StepAlignedRegenerator::Release(std::size_t kept, std::vector<SquaredEdge>& edges) {
  if (held_count_ <= kept) return;
  const std::size_t out = held_count_ - kept;
  for (std::size_t i = 0; i < out; ++i)
    Emit(i, edges);
  for (std::size_t i = 0; i < kept; ++i) {
    held_at_[i] = held_at_[out + i];
    held_high_[i] = held_high_[out + i];
  }
  held_count_ = kept;
}

void StepAlignedRegenerator::Rise(double at, std::vector<SquaredEdge>& edges) {
  // Before this one only the falling edge before it may still move.
  if (held_count_ + 1 + kAddedAtMost > kMostHeld) Release(1, edges);
  Hold(at, true);
  rise_before_ = last_rise_;
  last_rise_ = at;
  rises_ = std::min(rises_ + 1, 2);
  last_rise_at_step_ = false;
  phase_ = 0;
  fallen_ = false;
}

void StepAlignedRegenerator::StepAt(double at, bool rising, std::vector<SquaredEdge>& edges) {
  const double stretch_began = last_step_;
  last_step_ = at;
  if (rises_ == 0 || at - stretch_began > stretch_values_) return;
  if (held_count_ + kAddedAtMost > kMostHeld) Release(kMovable, edges);
  // Held: the falling edge before the last rising edge, that rising edge,
  // and its own falling edge once it has come.
  const bool has_fall = fallen_ && held_count_ >= 2 && !held_high_[held_count_ - 1];
  const std::size_t last_rise_place = held_count_ - (has_fall ? 2 : 1);
  // The last two cycles both lie within the stretch.
  const bool two_cycles = rises_ == 2 && !last_rise_at_step_ && last_rise_place >= 1 &&
                          !held_high_[last_rise_place - 1] && rise_before_ >= stretch_began;
  const double part = phase_;  // of a cycle, since the last rising edge
  const double most = params_.most_stretch;
  if (rising) {
    // From the dark side: the part cycle joins the one before into a long
    // one, whose falling edge moves to its middle.
    if (!two_cycles || 1 + part > most) return;
    held_count_ = last_rise_place;
    held_at_[held_count_ - 1] = (rise_before_ + at) / 2;
    Hold(at, true);
  } else if (two_cycles) {
    // From the light side: the part cycle and the one before become two
    // short ones.
    if (2 > most * (1 + part)) return;
    const double middle = (rise_before_ + at) / 2;
    held_count_ = last_rise_place;
    held_at_[held_count_ - 1] = (rise_before_ + middle) / 2;
    Hold(middle, true);
    Hold((middle + at) / 2, false);
    Hold(at, true);
    rise_before_ = middle;
  } else {
    // The cycle began at or after the step before: it ends here, short.
    if (!fallen_ || last_rise_ < stretch_began || 1 > most * part ||
        at - last_rise_ < shortest_cycle_values_)
      return;
    if (has_fall) --held_count_;
    Hold((last_rise_ + at) / 2, false);
    Hold(at, true);
    rise_before_ = last_rise_;
  }
  last_rise_ = at;
  rises_ = 2;
  last_rise_at_step_ = true;
  phase_ = 0;
  fallen_ = false;
}

void StepAlignedRegenerator::Run(double step, double from, double to,
                                 std::vector<SquaredEdge>& edges) {
  double phase = phase_;
  double next = phase + step * (to - from);
  double boundary = fallen_ ? 1.0 : kHalfCycle;
  while (next >= boundary) {
    const double at = from + (boundary - phase) / step;
    if (boundary == kHalfCycle) {
      if (held_count_ == kMostHeld) Release(kMovable, edges);
      Hold(at, false);
      fallen_ = true;
      phase = boundary;
      boundary = 1.0;
    } else {
      Rise(at, edges);
      next -= 1.0;
      phase = 0;
      boundary = kHalfCycle;
    }
    from = at;
  }
  // Back through a null by at most a cycle.
  phase_ = std::max(next, boundary - 1.0);
}

void StepAlignedRegenerator::Process(std::span<const float> frequency_hz,
                                     std::vector<SquaredEdge>& edges) {
  buffer_.insert(buffer_.end(), frequency_hz.begin(), frequency_hz.end());
  const auto ahead = static_cast<std::size_t>(params_.ahead_values);
  if (buffer_.size() <= ahead) return;
  const std::size_t ready = buffer_.size() - ahead;
  const auto low = static_cast<float>(params_.low_hz);
  const auto high = static_cast<float>(params_.high_hz);
  for (std::size_t k = 0; k < ready; ++k) {
    const float hz = buffer_[k];
    const double index = static_cast<double>(index_ + static_cast<std::int64_t>(k));
    if (hz == 0) {
      step_waits_ = false;
      continue;
    }
    const double step = hz * cycles_per_hz_;
    double from = index;
    if (step_waits_) {
      Run(step, from, waiting_at_, edges);
      StepAt(waiting_at_, waiting_rises_, edges);
      from = waiting_at_;
      step_waits_ = false;
    }
    if (hz < low) {
      side_ = Side::kLow;
      left_side_ = index;
    } else if (hz > high) {
      side_ = Side::kHigh;
      left_side_ = index;
    }
    // A step across the middle from one side, to the other within the
    // values ahead.
    const float after = buffer_[k + 1];
    const bool rises = side_ == Side::kLow && hz < middle_hz_ && after >= middle_hz_;
    const bool falls = side_ == Side::kHigh && hz > middle_hz_ && after <= middle_hz_ && after != 0;
    double at = 0;
    bool found = false;
    if (params_.align && (rises || falls)) {
      at = index + kValueMiddle + (middle_hz_ - hz) / (after - hz);
      if (at - (left_side_ + kValueMiddle) <= sharpest_values_) {
        for (std::size_t j = k + 1; j <= k + ahead && !found; ++j) {
          const float v = buffer_[j];
          found = v != 0 && (rises ? v > high : v < low);
        }
      }
    }
    if (!found) {
      Run(step, from, index + 1, edges);
      continue;
    }
    side_ = rises ? Side::kHigh : Side::kLow;
    if (at < index + 1) {
      Run(step, from, at, edges);
      StepAt(at, rises, edges);
      Run(step, at, index + 1, edges);
    } else {
      Run(step, from, index + 1, edges);
      step_waits_ = true;
      waiting_at_ = at;
      waiting_rises_ = rises;
    }
  }
  Release(kMovable, edges);
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(ready));
  index_ += static_cast<std::int64_t>(ready);
}

}  // namespace orvex::receiver
