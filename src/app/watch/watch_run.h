// orvex watch's engine: the decoder (decoder.h) run again and again over
// one input, every transmission put into the archive as a picture, its
// record beside it and latest.json pointing at the newest. A recording is
// received from start to end as fast as the processor allows; a live input
// for as long as the run lasts, or, with a schedule, from a minute before
// each of its transmissions until that one has ended. Each reception is
// settled by itself; a fade leaves a picture whole; a live source that
// goes away is opened again every few seconds.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "app/station/decoder.h"
#include "app/station/picture_format.h"
#include "app/station/station.h"
#include "app/watch/retention.h"
#include "archive/utc_time.h"
#include "decode/receiver_options.h"
#include "web/reception_publisher.h"

namespace orvex::watch {

struct WatchSetup {
  DecoderSetup decoder;         // the input and the receiver left to auto
  OptionList receiver_options;  // the command line's, applied before a schedule entry's
  std::string archive_dir = ".";
  PictureFormat format = PictureFormat::kPng;
  std::string label;
  std::optional<archive::UtcSeconds> start;  // --start: the recording's (or virtual clock's) start
  std::string schedule_path;                 // empty for none
  Retention retention;
  web::ReceptionPublisher* publisher = nullptr;  // the web view's; null for none
  std::FILE* log = stderr;
  // Between two attempts to open a live source that went away.
  std::int64_t retry_ns = 5'000'000'000;
};

// What a run did: the pictures saved; the exit code (0, or 1 with the
// reason already logged).
struct WatchResult {
  int exit_code = 0;
  int pictures = 0;
};

// Runs on `station` (built on the input's clock, its settings loaded and
// the command line's options applied) until the input ends or the run's
// stop. The archive is checked first: one that cannot be written ends the
// run before anything is received.
WatchResult RunWatch(Station& station, const WatchSetup& setup);

// The record's `stop` for an end of reception.
std::string_view StopReason(DecodeEnd end);

}  // namespace orvex::watch
