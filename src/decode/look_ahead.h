// The decode's look-ahead: the first seconds of a recording (a file or a
// pipe) read into memory, turned into edges by the receiver interface the
// reception will use, and surveyed as the receiver would read them. Unless
// the interface is given, the signal chooses it: am for a weather
// satellite's 2400 Hz subcarrier, the HF fax interface for a tone moving in
// the fax band. The look-ahead stops as soon as the phasing lines have
// ended, or after kLookAheadSeconds; the samples stay in the reader and
// reach the reception unchanged.
#pragma once

#include <optional>
#include <string>

#include "decode/signal_survey.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/sources/look_ahead_reader.h"
#include "platform/stop/stop_token.h"

namespace orvex {

inline constexpr double kLookAheadSeconds = 60;

struct LookAheadResult {
  SignalSurvey survey;
  double sample_rate_hz = 0;
  receiver::InterfaceKind interface = receiver::kHfFaxInterface;
  // What was heard of the signal when it chose the interface ("fm (a tone
  // moving between 1500 and 2300 Hz)"); empty when the interface was given.
  std::string heard;
};

struct LookAheadSetup {
  // The reception's interface, tuned; its kind is the one to use when
  // `interface_given`, else the signal chooses.
  receiver::InterfaceParams interface;
  bool interface_given = false;
  bool both_edges = false;  // the receiver times every edge
  // Looked at before every block: a stop ends the look-ahead early.
  const stop::StopToken* stop = nullptr;
};

LookAheadResult LookAhead(receiver::LookAheadReader& reader, const LookAheadSetup& setup);

}  // namespace orvex
