// orvex decode's engine on a station: one input (a recording, a pipe, a
// FIFO or a live source), opened once and owned here with the monitor that
// shows its progress, received by the station's own capture on the page of
// the station's screen image. The station only refers to the input, and only
// while a reception runs.
//
// A reception can be run again on the same input, for the next transmission
// of a long recording: each one settles what the user left to auto from
// where the input stands (the look-ahead), opens the screen image for the
// settled receiver (a graphics episode of its own, on a clean page),
// receives one transmission, and reports what it settled and why it
// stopped. The picture it leaves on the page is saved with Save, the
// monitor's last look taken with MonitorFrame, until the next reception.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/station/output_file.h"
#include "app/station/picture_format.h"
#include "app/station/reception_watch.h"
#include "app/station/station.h"
#include "decode/decode_input.h"
#include "decode/decode_monitor.h"
#include "decode/full_resolution.h"
#include "decode/receiver_options.h"
#include "platform/display/frame.h"
#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/status/status.h"

namespace orvex {

struct DecoderSetup {
  std::string input;              // the INPUT word
  std::optional<double> rate_hz;  // a file (or standard input) is raw PCM at this rate
  // The preset's kind of transmission decides the interface, unless the
  // input's wiring names one; --interface decides over both.
  receiver::InterfaceKind interface = receiver::kHfFaxInterface;
  bool interface_given = false;  // by --interface, the wiring or a preset; else auto hears it
  std::optional<receiver::InterfaceKind> chosen_interface;  // by --interface
  ReceiverFields given;  // the receiver fields set by the user; auto settles the rest
  ProgressStyle progress = ProgressStyle::kLines;
  std::FILE* log = stderr;  // the auto line and the progress lines
  // A pipe that carries the picture (standard output): a reader that goes
  // away stops the reception. -1 for none.
  int picture_fd = -1;
  // Each reception is also taken at the transmission's own resolution
  // (full()), its lines from `shift` on.
  bool full_resolution = false;
  std::uint16_t shift = 0;
  // Looks at each reception as it goes (the unattended station's log, its
  // web view, its watch for a lost signal); null for none.
  ReceptionWatch* watch = nullptr;
  // A reception of a recording begins only at a start tone or phasing
  // lines: what the look-ahead finds without either (the rest of a chart
  // whose signal was lost, noise) is passed over.
  bool start_needed = false;
};

// Why a reception ended.
enum class DecodeEnd : std::uint8_t {
  kStopTone,
  kEndOfInput,
  kPageFull,
  kStopped,       // the run's stop: a signal, Ctrl+C
  kOutputClosed,  // the picture's pipe lost its reader
  kSignalLost,    // the reception's watch ended it: no signal for too long
};

struct ReceptionReport {
  // What auto settled, in the words of the options that repeat it ("auto:
  // 120 lpm, ..."); empty when the user gave everything.
  std::string settled;
  DecodeStage stage = DecodeStage::kStarting;  // the furthest reached
  DecodeEnd end = DecodeEnd::kEndOfInput;
  std::uint16_t lines = 0;   // picture lines received
  Status read;               // why the input failed, if it did
  std::string failure;       // why the reception could not begin; empty when it ran
  double start_tone_hz = 0;  // the start tone auto heard; 0 for none (or not looked for)
  // The interface auto chose; empty when the setup's was kept.
  std::optional<receiver::InterfaceKind> interface;
};

class Decoder {
 public:
  // Opens the input for `station` (built on virtual time for a recording,
  // on the host's for a live input, its settings loaded). Null with `error`
  // set (one line naming the input and the reason).
  static std::unique_ptr<Decoder> Open(Station& station, const DecoderSetup& setup, Status& error);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Settles and receives the next transmission of the input.
  ReceptionReport Receive();
  // The picture on the page into `output`'s temporary file (rows from
  // `shift` on), then renamed onto its name; why not, when it was not.
  // With a `dated_stem` it is named that, or the next free name after it
  // (PendingOutput::CommitAsNew): a dated picture never replaces another.
  Status Save(PendingOutput& output, PictureFormat format, std::uint16_t shift,
              const std::string& dated_stem = {});
  // What the station's monitor shows now.
  display::Frame MonitorFrame() const;
  // The last reception at the transmission's own resolution; null unless
  // the setup asked for it.
  const FullResolution* full() const { return full_ ? &*full_ : nullptr; }

  const DecodeInput& input() const { return *input_; }
  // The receiver fields the next receptions leave to auto: another
  // transmission of an unattended station may give other options.
  void set_given(const ReceiverFields& given) { setup_.given = given; }
  // The watch of the next receptions; null for none.
  void set_watch(ReceptionWatch* watch) { setup_.watch = watch; }

 private:
  struct Settled {
    std::string line;                                  // what auto says it settled
    double start_tone_hz = 0;                          // the start tone heard, 0 for none
    std::optional<receiver::InterfaceKind> interface;  // the one auto chose
    bool nothing = false;  // the input ended before a transmission's start
  };

  Decoder(Station& station, const DecoderSetup& setup, std::unique_ptr<DecodeInput> input);
  Settled Settle();

  Station& station_;
  DecoderSetup setup_;
  std::unique_ptr<DecodeInput> input_;
  std::optional<FullResolution> full_;
  int lent_port_ = 0;  // the port the input is behind while a reception runs
};

// What the report says on the progress line once a picture was received
// ("216 picture lines received; stop tone heard").
std::string EndText(const ReceptionReport& report);
// Why nothing was received ("no start tone heard; try --start-tone off").
std::string NothingReceivedText(const ReceptionReport& report);

}  // namespace orvex
