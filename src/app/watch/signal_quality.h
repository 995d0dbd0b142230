// How clean a reception's signal is, from the receiver's own edges: the
// share of counted edges whose frequency lies in the fax band (black to
// white, and a quarter of the span beyond each). A clean fax signal keeps
// nearly all of them there (0.99 at 8 dB SNR); the receiver's hiss alone
// leaves 0.65 to 0.8 of them there. Measured over the picture's lines, it
// is the record's `quality`; measured a tenth of a second at a time, with
// the share of steady edges (a period within a tenth of the one before:
// above 0.9 for a picture's plain areas, about 0.5 for phasing, 0.2 to 0.35
// for hiss), it tells a fade (the signal gone under the noise) from a
// signal that stays. The same edges tell a stop tone (the frequency
// switched between black and white 450 times a second) where the
// receiver's own tone detector cannot hear it.
#pragma once

#include <cstdint>

#include "capture/sample_stream.h"

namespace orvex::watch {

class SignalQuality {
 public:
  // The share of in-band edges at which a tenth of a second counts as
  // carrying the signal.
  static constexpr double kSignalShare = 0.85;
  // ... or the share of steady edges.
  static constexpr double kSteadyShare = 0.45;

  // Counts the receiver's edges from now on (the capture's edge observer,
  // handing each on to the one that had it); `black_hz` and `white_hz`
  // the receiver's.
  void Listen(double black_hz, double white_hz);
  // Black and white as the receiver has settled them since.
  void SetBand(double black_hz, double white_hz);
  // Leaves the edge observer, if it has it.
  void Leave();
  // Called every tenth of a second: whether the slice since the last call
  // carried the signal. Slices of the picture (`in_picture`) count towards
  // quality().
  bool Slice(bool in_picture);
  // The share over the picture's slices; negative before any.
  double quality() const;
  // Of the last slice: whether it carried the signal switched between
  // black and white `hz` times a second (within a sixth), as a start or
  // stop tone is; `seconds` the slice's length.
  bool ToneSlice(double hz, double seconds) const;

 private:
  static void Observe(void* context, std::uint16_t period);

  double lowest_hz_ = 0;
  double highest_hz_ = 0;
  std::uint64_t edges_ = 0;    // of the slice under way
  std::uint64_t in_band_ = 0;  // of the slice under way
  std::uint64_t picture_edges_ = 0;
  std::uint64_t picture_in_band_ = 0;
  std::uint64_t steady_ = 0;  // of the slice under way
  std::uint16_t last_period_ = 0;
  double middle_hz_ = 0;        // between black and white
  bool white_side_ = false;     // the last edge's side of the middle
  std::uint64_t switches_ = 0;  // of the slice under way: sides changed
  std::uint64_t last_switches_ = 0;
  bool last_in_band_ = false;  // the last slice kept nearly all edges in the band
  EdgeObserverState chained_;
};

}  // namespace orvex::watch
