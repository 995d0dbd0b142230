// The decode's look-ahead: the first seconds of a recording (a file or a
// pipe) read into memory, turned into edges by the same interface the reception uses,
// and surveyed as the receiver would read them. It stops as soon as the
// phasing lines have ended, or after kLookAheadSeconds; the samples stay in
// the reader and reach the reception unchanged.
#pragma once

#include "capture/signal_survey.h"
#include "platform/receiver/look_ahead_reader.h"
#include "platform/receiver/receiver_interface.h"

namespace orvex {

inline constexpr double kLookAheadSeconds = 60;

struct LookAheadResult {
  SignalSurvey survey;
  double sample_rate_hz = 0;
};

// `interface`: the reception's receiver interface; `both_edges`: the
// receiver times every edge. `keep_reading` is asked before every block (a
// stop signal ends the look-ahead early).
LookAheadResult LookAhead(receiver::LookAheadReader& reader,
                          const receiver::InterfaceParams& interface, bool both_edges,
                          bool (*keep_reading)());

}  // namespace orvex
