// Clean edges from a frequency, with a cycle ending wherever a thin part
// of the picture steps sharply between its dark and light ends. The
// receiver times each cycle and reads its length as one frequency for
// every sample that falls within it; an oscillator that only integrates
// the frequency gives the cycle that straddles a step a length between
// the two sides, which matches neither, and a chart's thinnest stripes
// are hardly longer than a cycle. So at a step that runs from near one
// end to near the other (the far end seen within a pixel ahead, the near
// one left a moment before) and ends a short stretch (a few pixels since
// the last such step), the cycle under way ends at the step: on the light
// side it and the cycle before become two short ones, which read lighter
// still; on the dark side they join into one long one, which reads
// darker still, and the receiver's black and white hold both. No cycle
// is stretched or squeezed beyond a set factor, so that what reads the
// frequencies themselves (the calibration, the start tone's survey) sees
// them near the picture's ends. Elsewhere the oscillator runs as the
// audio's phase does: a negative value turns it back through a fading
// null, at most a cycle; a 0 (no signal) stops it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/receiver/dsp/edge_comparator.h"

namespace orvex::receiver {

struct StepAlignedParams {
  double sample_rate_hz = 5512.5;  // of the frequency values
  // Input samples per value, and where the first value lies in the input
  // (a negative offset takes back the delay of the stages before).
  int decimation = 1;
  double first_position = 0;
  // A step runs from below `low_hz` to above `high_hz`, or back: it
  // crosses their middle at most `sharpest_s` after it left the near
  // side, and reaches the far one within `ahead_values` values. A cycle
  // ends at it when the stretch since the step before is at most
  // `shortest_stretch_s` long, and no cycle becomes longer or shorter than
  // `most_stretch` times what it was.
  double low_hz = 1600;
  double high_hz = 2200;
  double sharpest_s = 0.00042;
  int ahead_values = 4;
  double shortest_stretch_s = 0.007;
  double most_stretch = 1.7;
  // Off, the oscillator only integrates.
  bool align = true;
};

class StepAlignedRegenerator {
 public:
  explicit StepAlignedRegenerator(const StepAlignedParams& params);
  // Takes the next frequencies (Hz) and appends the edges they make, with
  // their positions in input samples. The edges of the last cycle or two
  // come once the values after them are in.
  void Process(std::span<const float> frequency_hz, std::vector<SquaredEdge>& edges);
  void Reset();

 private:
  enum class Side { kUnknown, kLow, kHigh };
  // A step moves at most the last three edges (the falling edge before
  // the last rising edge, that one, and its own falling edge) and adds
  // three. The others are held too, and go out together: at the end of a
  // block, or when this many are held.
  static constexpr std::size_t kMostHeld = 64;
  static constexpr std::size_t kMovable = 3;
  static constexpr std::size_t kAddedAtMost = 4;  // by a step and the falling edge after it

  // Runs the oscillator from `from` to `to` (in values) at `step` cycles
  // a value.
  void Run(double step, double from, double to, std::vector<SquaredEdge>& edges);
  void Rise(double at, std::vector<SquaredEdge>& edges);
  void Hold(double at, bool high) {
    held_at_[held_count_] = at;
    held_high_[held_count_++] = high;
  }
  void Emit(std::size_t i, std::vector<SquaredEdge>& edges) const {
    edges.push_back({Position(held_at_[i]), held_high_[i]});
  }
  // Gives out all but the last `kept` held edges.
  void Release(std::size_t kept, std::vector<SquaredEdge>& edges);
  // Ends the cycle under way at `at`, a step from the low side (rising)
  // or from the high side.
  void StepAt(double at, bool rising, std::vector<SquaredEdge>& edges);
  double Position(double at) const;

  StepAlignedParams params_;
  double cycles_per_hz_;
  float middle_hz_;
  double sharpest_values_;
  double stretch_values_;
  double shortest_cycle_values_;
  std::vector<float> buffer_;  // the values not yet run, then the block
  std::int64_t index_ = 0;     // of buffer_.front()
  Side side_ = Side::kUnknown;
  double left_side_ = 0;  // the last value on that side
  double last_step_ = 0;  // where the last step was seen, in values
  // A step found between two values that falls within the second.
  bool step_waits_ = false;
  double waiting_at_ = 0;
  bool waiting_rises_ = false;
  // The oscillator: the phase since the last rising edge, in cycles, and
  // whether this cycle's falling edge has come.
  double phase_ = 0;
  bool fallen_ = false;
  // The edges not yet given out, oldest first.
  // (Apart, so that a flag is read back as it was written.)
  std::array<double, kMostHeld> held_at_{};  // in values
  std::array<bool, kMostHeld> held_high_{};
  std::size_t held_count_ = 0;
  double last_rise_ = 0;
  double rise_before_ = 0;
  int rises_ = 0;  // rising edges so far, up to two
  bool last_rise_at_step_ = false;
};

}  // namespace orvex::receiver
