// Which receiver interface a signal needs, heard from its first seconds:
//
//   am   a 2400 Hz carrier that holds its phase while its amplitude moves
//        (the weather satellites' subcarrier: APT, Meteosat-style fax)
//   fm   a steady-level tone whose frequency moves within about 1500 to
//        2300 Hz (HF radio-fax: start tone, phasing, picture)
//
// Anything else (silence, a plain tone, speech, noise) is neither. The
// measures that decided it come back too, for a line that says why.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/receiver/dsp/receiver_interface.h"

namespace orvex::receiver {

struct InterfaceHearing {
  std::optional<InterfaceKind> kind;  // kAm, kFm, or empty: neither
  bool signal = false;                // louder than an idle input
  // How steadily a 2400 Hz carrier holds its phase over 10 ms stretches,
  // weighted by its amplitude: near 1 for the satellites' subcarrier, near
  // 0 for a tone elsewhere.
  double carrier_steadiness = 0;
  // The spread of that carrier's amplitude over its mean.
  double amplitude_movement = 0;
  // Where the frequency of the audio lies between 900 and 2900 Hz: the
  // share of the time within the fax band (1400 to 2400 Hz), and how far it
  // moves (its 1st to its 99th percentile: a picture of mostly one colour
  // moves too).
  double fax_band_share = 0;
  double frequency_spread_hz = 0;
};

InterfaceHearing ClassifyInterface(std::span<const float> samples, double sample_rate_hz);

// "am (a 2400 Hz carrier whose amplitude moves)", "fm (a tone moving between
// 1500 and 2300 Hz)", "neither am nor fm (...)".
std::string DescribeHearing(const InterfaceHearing& hearing);

}  // namespace orvex::receiver
