// The receiver interface: what turns the receiver's audio into the edges on
// a serial port's DSR line. Four are wired up:
//
//   hf        demodulates HF fax (a tone between black and white) with
//             linear phase, following the audio's phase through fading
//             nulls, smooths the frequency without blurring black/white
//             steps, and regenerates clean edges from it: the thin lines
//             the squarer keeps and the clean paper of fm
//   squarer   DC removal, an optional band-pass and a comparator: the DOS
//             station's interface box, whose edges are the audio's own zero
//             crossings
//   fm        demodulates HF fax as hf does, but with a recursive low-pass
//             and every step kept within the band: clean in noise, lighter
//             where fading nulls cross thin lines
//   am        the weather satellites' 2400 Hz subcarrier: its envelope mapped
//             linearly onto 1000 Hz (no signal) to 5000 Hz (full white),
//             regenerated as edges; the DOS station's satellite interface
//
// Each is a chain of stages over a block of samples; edges come out with
// their sample position in the input, so every interface feeds the same
// edge timing.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/receiver/dsp/edge_comparator.h"

namespace orvex::receiver {

enum class InterfaceKind { kSquarer, kFm, kAm, kHf };

// What the station uses for HF fax when the wiring names no interface.
inline constexpr InterfaceKind kHfFaxInterface = InterfaceKind::kHf;

// "hf", "squarer", "fm", "am".
std::string_view InterfaceName(InterfaceKind kind);
// The names above, matched without regard to case.
std::optional<InterfaceKind> ParseInterfaceKind(std::string_view name);

struct InterfaceParams {
  InterfaceKind kind = kHfFaxInterface;
  // The HF fax band the interface is tuned to: the squarer's band-pass lies
  // around it, hf and fm mix at its centre and pass its span.
  double black_hz = 1500;
  double white_hz = 2300;
  // The squarer's band-pass; without it the comparator sees the whole audio,
  // as the DOS interface did.
  bool squarer_band_pass = true;
  // The station's line rate: hf and fm smooth their frequency over a few
  // of the station's pixels.
  double lines_per_minute = 120;
  // The receiver times rising edges only (full periods): the squarer need
  // not place the falling ones exactly.
  bool rising_edges_only = false;
};

// The DOS station's interface box as it was: the comparator on the whole
// audio, no band-pass.
inline constexpr InterfaceParams kPlainSquarer{.kind = InterfaceKind::kSquarer,
                                               .squarer_band_pass = false};

class ReceiverInterface {
 public:
  virtual ~ReceiverInterface() = default;
  // Takes the next samples (full scale -1..1) and appends the edges decided
  // on the way. An edge is decided some samples after the audio that makes
  // it, so the last edges of a stream that simply stops are not reported.
  virtual void Process(std::span<const float> samples, std::vector<SquaredEdge>& edges) = 0;
  // As new: the next sample is sample 0 of a new stream.
  virtual void Reset() = 0;
};

std::unique_ptr<ReceiverInterface> MakeReceiverInterface(const InterfaceParams& params,
                                                         double sample_rate_hz);

}  // namespace orvex::receiver
