// `--preset auto`, what `orvex decode` does with every receiver setting the
// user did not give: it settles it from the signal, as the look-ahead
// surveyed it, and says on one line what it settled (in the words of the
// options that would repeat it) and what it could not.
//
//   line rate      from the phasing period (60, 120 or 240 lines a minute)
//   start tone     300 Hz (IOC 576) is waited for; 675 Hz (IOC 288) is
//                  faster than the receiver's samples can follow, so, as
//                  without a start tone, the reception begins at the first
//                  phasing line instead
//   phasing        the pulse's colour
//   black, white   in the phasing lines (or the picture's extremes)
//   clock          the one that makes the measured lines straight
//   stop tone      450 Hz, the stop tone that follows both start tones
//   picture        a fax runs left to right and top down; the compression
//                  that comes closest to its aspect on the page: 5:12 for
//                  IOC 576, 1:1 for IOC 288
//
// Whatever is not settled stays as the station's settings have it.
#pragma once

#include <cstddef>
#include <string>

#include "decode/receiver_options.h"
#include "decode/signal_survey.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "settings/settings_record.h"

namespace orvex {

struct AutoSettled {
  std::string line;  // "auto: 120 lpm, ...", without a line end
  // Samples of the input to leave out: the reception begins at the first
  // phasing line when there is no start tone to wait for.
  std::size_t skip_samples = 0;
};

// Settles in `settings` the receiver fields that are not in `given`, from
// `survey` of audio at `sample_rate_hz`. `interface_words` (when not empty)
// join what the line says was settled.
AutoSettled SettleReceiver(const SignalSurvey& survey, double sample_rate_hz,
                           const ReceiverFields& given, const std::string& interface_words,
                           SettingsRecord& settings);

// "interface am", "interface squarer (fm heard; the HF fax interface)": the
// interface a signal chose, from what the classifier `heard` of it.
std::string InterfaceWords(receiver::InterfaceKind used, const std::string& heard);

}  // namespace orvex
