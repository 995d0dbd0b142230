// What `orvex decode` reads: an audio file, raw 16-bit PCM (a file, a named
// FIFO or standard input, at a given rate), or any source of the station's
// wiring (the sound card, a serial port, the test transmitter). Recordings
// replay on the machine's clock and say how much of them has been taken;
// live sources run on the host's clock. The input owns its source for its
// whole life: a station that receives it only refers to it.
//
// Every read that could wait (a pipe, a FIFO) waits on the run's stop beside
// the input, so a stop ends it at once, also when the writer stays open and
// silent; a FIFO or a device is opened once, without waiting for its writer,
// and never read twice to find out what it holds.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/receiver/sources/look_ahead_reader.h"
#include "platform/receiver/sources/open_source.h"
#include "platform/receiver/sources/replay_source.h"
#include "platform/receiver/sources/signal_source.h"
#include "platform/status/status.h"

namespace orvex {

class DecodeInput {
 public:
  // `text` is the INPUT word: "-" (standard input, which needs a rate), a
  // file, or a source as the wiring names them. With `rate_hz` a file that
  // is not audio libsndfile reads is raw PCM at that rate. `options.stop` is
  // the stop the reads wait on. Null with `error` saying in one line the
  // input and the reason.
  static std::unique_ptr<DecodeInput> Open(const std::string& text, std::optional<double> rate_hz,
                                           const receiver::SourceOptions& options, Status& error);
  ~DecodeInput();
  DecodeInput(const DecodeInput&) = delete;
  DecodeInput& operator=(const DecodeInput&) = delete;

  receiver::SignalSource& source() { return *source_; }
  // The input as a message begins with it: the file as given or "standard
  // input", quoted; a source by its description (serial port "/dev/ttyS0").
  const std::string& label() const { return label_; }
  // A live source runs on the host's clock; a recording on virtual time.
  bool live() const { return live_; }
  // Length of a recording in seconds; 0 when not known (a pipe, live).
  double total_s() const { return total_s_; }

  // Seconds of the input taken so far (recordings only; 0 otherwise).
  double ConsumedSeconds() const;
  // Why reading stopped early, if it did; success otherwise (also after a
  // stop, which is no error).
  Status ReadStatus() const;
  // A recording (a file or a pipe) can be read ahead of the reception;
  // null for a live source or the test transmitter.
  receiver::LookAheadReader* look_ahead() const { return look_ahead_; }
  // A recording's interface, chosen (or tuned) after the look-ahead.
  void SetInterface(const receiver::InterfaceParams& interface);

 private:
  DecodeInput() = default;

  std::unique_ptr<receiver::SignalSource> source_;
  std::string label_;
  bool live_ = false;
  double total_s_ = 0;
  double sample_rate_hz_ = 0;  // of a recording
  // The parts of a recording's chain inside source_, which owns them.
  receiver::ReplaySource* replay_ = nullptr;
  receiver::LookAheadReader* look_ahead_ = nullptr;
};

// Whether the INPUT word names a live source (the sound card, a serial
// port), which runs on the host's clock.
bool IsLiveInput(const std::string& text);
// The receiver interface the INPUT word's wiring names (FILE,interface=am).
std::optional<receiver::InterfaceKind> WiredInterface(const std::string& text);

// The sample rate of an audio file that libsndfile reads; empty for
// anything else (raw PCM, a missing file, a FIFO, which is read only once).
std::optional<double> AudioFileRate(const std::string& path);

}  // namespace orvex
