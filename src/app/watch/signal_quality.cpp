#include "app/watch/signal_quality.h"

#include <cstdlib>

#include "capture/receiver_state.h"
#include "capture/sample_stream.h"

namespace orvex::watch {
namespace {

constexpr double kMarginOfSpan = 0.25;
// A slice with fewer edges than this carries no signal (a silent input).
constexpr std::uint64_t kFewestEdges = 20;

}  // namespace

void SignalQuality::SetBand(double black_hz, double white_hz) {
  const double margin = (white_hz - black_hz) * kMarginOfSpan;
  lowest_hz_ = black_hz - margin;
  highest_hz_ = white_hz + margin;
  middle_hz_ = (black_hz + white_hz) / 2;
}

void SignalQuality::Listen(double black_hz, double white_hz) {
  SetBand(black_hz, white_hz);
  edges_ = in_band_ = steady_ = picture_edges_ = picture_in_band_ = 0;
  switches_ = last_switches_ = 0;
  last_in_band_ = false;
  Slice(false);
}

void SignalQuality::Leave() {
  // The one it stood in front of gets the edges again.
  if (TheEdgeObserver.context == this) SetEdgeObserver(chained_.observer, chained_.context);
  chained_ = {};
}

void SignalQuality::Observe(void* context, std::uint16_t period) {
  auto& self = *static_cast<SignalQuality*>(context);
  if (self.chained_.observer) self.chained_.observer(self.chained_.context, period);
  ++self.edges_;
  if (period == 0) return;
  const double hz = static_cast<double>(TheReceiverConfig.FrequencyConstant) / period;
  if (hz >= self.lowest_hz_ && hz <= self.highest_hz_) ++self.in_band_;
  const bool white_side = hz > self.middle_hz_;
  if (white_side != self.white_side_) ++self.switches_;
  self.white_side_ = white_side;
  // Steady: within a tenth of the edge before.
  constexpr int kSteadyParts = 10;
  const int diff = static_cast<int>(period) - static_cast<int>(self.last_period_);
  if (std::abs(diff) * kSteadyParts < static_cast<int>(period)) ++self.steady_;
  self.last_period_ = period;
}

bool SignalQuality::Slice(bool in_picture) {
  // The edge observer is shared with the live start's survey, which takes
  // it while it listens and leaves it when done: this one stands in front
  // of it, handing every edge on.
  if (TheEdgeObserver.context != this) {
    chained_ = TheEdgeObserver;
    SetEdgeObserver(&SignalQuality::Observe, this);
  }
  const auto edges = static_cast<double>(edges_);
  const bool signal =
      edges_ >= kFewestEdges && (static_cast<double>(in_band_) >= kSignalShare * edges ||
                                 static_cast<double>(steady_) >= kSteadyShare * edges);
  steady_ = 0;
  last_switches_ = switches_;
  switches_ = 0;
  last_in_band_ = edges_ >= kFewestEdges && static_cast<double>(in_band_) >= kSignalShare * edges;
  if (in_picture) {
    picture_edges_ += edges_;
    picture_in_band_ += in_band_;
  }
  edges_ = in_band_ = 0;
  return signal;
}

bool SignalQuality::ToneSlice(double hz, double seconds) const {
  // Each cycle of the tone switches the side of the middle twice.
  const double expected = 2 * hz * seconds;
  constexpr double kTolerance = 1.0 / 6;
  const auto switches = static_cast<double>(last_switches_);
  return last_in_band_ && switches >= expected * (1 - kTolerance) &&
         switches <= expected * (1 + kTolerance);
}

double SignalQuality::quality() const {
  if (picture_edges_ == 0) return -1;
  return static_cast<double>(picture_in_band_) / static_cast<double>(picture_edges_);
}

}  // namespace orvex::watch
