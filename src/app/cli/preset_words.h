// The words of --preset that the receiving subcommands without a station
// screen share (decode, watch): "auto", the default, "station", the
// station's settings as they are, and the receiver dialog's presets.
#pragma once

#include <string>

#include "decode/receiver_options.h"
#include "platform/status/status.h"

namespace orvex {

// The preset that wins when several are given; null for none.
const std::string* LastPreset(const OptionList& options);

// Takes "auto" and "station" out of `options` and sets `given` to the
// receiver fields the rest set ("station": all of them). A failure for a
// preset that is none of them.
Status TakePresetWords(OptionList& options, ReceiverFields& given);

}  // namespace orvex
