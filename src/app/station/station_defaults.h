// The settings a station starts with while it has no ORVEX.CNF: the
// receiver's built-in settings follow what the wiring puts behind the
// receiver's port (COM1, the record's own default).
//
//   HF fax audio   an audio source (a sound card, a recording, raw PCM, the
//                  test transmitter) through any interface but am: the
//                  receiver dialog's FAX 120 preset (120 lpm, 3:4, left to
//                  right, top down, start tone 300 Hz, white phasing) with
//                  the stop tone that HF stations send (450 Hz), black 1500
//                  Hz, white 2300 Hz, and the clock whose lines are straight
//   am, a serial   the DOS station's built-in settings (240 lpm, right to
//   port, none     left, bottom up, black phasing, black 1000 Hz, white
//                  5000 Hz), which fit the satellite interface's output
//
// Once ORVEX.CNF exists its settings are the operator's and these no longer
// count.
#pragma once

#include <string>

#include "platform/receiver/wiring/station_wiring.h"
#include "settings/settings_record.h"

namespace orvex {

enum class WiredSignal { kHfFax, kDosStation };

// What stands behind COM1, as far as the built-in settings go.
WiredSignal WiredSignalOf(const receiver::StationWiring& wiring);

// The built-in settings for that.
SettingsRecord DefaultSettingsFor(WiredSignal signal);
SettingsRecord DefaultSettingsFor(const receiver::StationWiring& wiring);

// One line for the first start without a settings file: what was assumed
// and where to change it ("Options > Receiver", "--preset"). `dir` is the
// station directory where ORVEX.CNF would be.
std::string FirstRunText(const receiver::StationWiring& wiring, const std::string& dir,
                         const std::string& change_where);

}  // namespace orvex
