// How clean a reception's signal is, from the receiver's own edges: the
// share of counted edges whose frequency lies in the fax band (black to
// white, and a quarter of the span beyond each). A clean fax signal keeps
// nearly all of them there; noise alone scatters them over the whole audio
// band. Measured over the picture's lines, it is the record's `quality`
// (0 noise .. 1 clean); measured a tenth of a second at a time, it tells a
// fade (the signal gone under the noise) from a signal that stays.
#pragma once

#include <cstdint>

namespace orvex::watch {

class SignalQuality {
 public:
  // The share of in-band edges at which a tenth of a second counts as
  // carrying the signal.
  static constexpr double kSignalShare = 0.6;

  // Counts the receiver's edges from now on (the capture's edge observer,
  // while no one else has it); `black_hz` and `white_hz` the receiver's.
  void Listen(double black_hz, double white_hz);
  // Leaves the edge observer, if it has it.
  void Leave();
  // Called every tenth of a second: whether the slice since the last call
  // carried the signal. Slices of the picture (`in_picture`) count towards
  // quality().
  bool Slice(bool in_picture);
  // The share over the picture's slices; negative before any.
  double quality() const;

 private:
  static void Observe(void* context, std::uint16_t period);

  double lowest_hz_ = 0;
  double highest_hz_ = 0;
  std::uint64_t edges_ = 0;    // of the slice under way
  std::uint64_t in_band_ = 0;  // of the slice under way
  std::uint64_t picture_edges_ = 0;
  std::uint64_t picture_in_band_ = 0;
  bool listening_ = false;
};

}  // namespace orvex::watch
