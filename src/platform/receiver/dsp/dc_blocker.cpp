#include "platform/receiver/dsp/dc_blocker.h"

#include <cmath>
#include <numbers>

namespace orvex::receiver {
namespace {

// Far below the lowest tone of a transmission (the 200 Hz stop tone's sidebands
// sit around the carrier, the carrier itself is at least 300 Hz).
constexpr double kCornerHz = 20.0;

}  // namespace

DcBlocker::DcBlocker(double sample_rate_hz)
    : pole_(static_cast<float>(1.0 - 2.0 * std::numbers::pi * kCornerHz / sample_rate_hz)) {}

void DcBlocker::Process(std::span<float> samples) {
  float in1 = previous_in_;
  float out1 = previous_out_;
  for (float& x : samples) {
    const float out = x - in1 + pole_ * out1;
    in1 = x;
    out1 = out;
    x = out;
  }
  previous_in_ = in1;
  previous_out_ = out1;
}

void DcBlocker::Reset() {
  previous_in_ = 0;
  previous_out_ = 0;
}

}  // namespace orvex::receiver
