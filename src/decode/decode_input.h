// What `orvex decode` reads: an audio file, raw 16-bit PCM (a file or
// standard input, at a given rate), or any source of the station's wiring
// (the sound card, a serial port, the test transmitter). Recordings replay
// on the machine's clock and say how much of them has been taken; live
// sources run on the host's clock.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/receiver/sources/look_ahead_reader.h"
#include "platform/receiver/sources/open_source.h"
#include "platform/receiver/sources/replay_source.h"
#include "platform/receiver/sources/signal_source.h"

namespace orvex {

class CountingReader;

struct DecodeInput {
  DecodeInput();
  ~DecodeInput();
  DecodeInput(DecodeInput&&) noexcept;
  DecodeInput& operator=(DecodeInput&&) noexcept;

  std::unique_ptr<receiver::SignalSource> source;
  // The input as a message begins with it: the file as given or "standard
  // input", quoted; a source by its description (serial port "/dev/ttyS0").
  std::string label;
  // A live source runs on the host's clock; a recording on virtual time.
  bool live = false;
  // Length of a recording in seconds; 0 when not known (a pipe, live).
  double total_s = 0;

  // Seconds of the input taken so far (recordings only; 0 otherwise).
  double ConsumedSeconds() const;
  // Why reading stopped early, if it did; success otherwise.
  Status ReadStatus() const;
  // A recording (a file or a pipe) can be read ahead of the reception;
  // null for a live source or the test transmitter.
  receiver::LookAheadReader* look_ahead() const { return look_ahead_; }
  // A recording's interface, chosen (or tuned) after the look-ahead.
  void SetInterface(const receiver::InterfaceParams& interface);

 private:
  friend Status OpenDecodeInput(const std::string&, std::optional<double>,
                                const receiver::SourceOptions&, DecodeInput&);
  const CountingReader* counter_ = nullptr;
  receiver::ReplaySource* replay_ = nullptr;
  receiver::LookAheadReader* look_ahead_ = nullptr;
};

// Whether the INPUT word names a live source (the sound card, a serial
// port), which runs on the host's clock; what OpenDecodeInput sets `live` to.
bool IsLiveInput(const std::string& text);
// The receiver interface the INPUT word's wiring names (FILE,interface=am).
std::optional<receiver::InterfaceKind> WiredInterface(const std::string& text);

// The sample rate of an audio file that libsndfile reads; empty for
// anything else (raw PCM, a missing file).
std::optional<double> AudioFileRate(const std::string& path);

// `text` is the INPUT word: "-" (standard input, which needs a rate), a file,
// or a source as the wiring names them. With `rate_hz` a file that is not
// audio libsndfile reads is raw PCM at that rate. A failure says in one
// line the input and the reason.
Status OpenDecodeInput(const std::string& text, std::optional<double> rate_hz,
                       const receiver::SourceOptions& options, DecodeInput& input);

}  // namespace orvex
