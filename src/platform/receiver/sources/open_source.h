// Opens what a source spec names. A source that cannot be opened (a missing
// file, no sound card, unreadable audio) comes back as "none" (no signal),
// with one message naming it for the station to show.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/sources/signal_source.h"
#include "platform/receiver/transmitter/fax_picture.h"
#include "platform/receiver/transmitter/transmitter.h"
#include "platform/receiver/wiring/source_spec.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "platform/stop/stop_token.h"

namespace orvex::receiver {

// Reads a picture file into grey levels for "transmitter:PICTURE" (the
// picture formats live with the station's file code). A failure when it
// cannot.
using PictureLoader = std::function<Status(const std::string& path, FaxPicture& picture)>;

// The transmitter behind a port: a standard HF fax transmission (120 lines
// a minute, IOC 576, black 1500 Hz and white 2300 Hz, white phasing, start
// and stop tones) again and again, so that a capture started at any time
// finds the next start tone. It sends this whatever the receiver is set
// to; the wiring's transmitter options change it.
TransmitterParams StationTransmitter();

struct SourceOptions {
  // What a transmitter source sends before its wiring's options.
  TransmitterParams transmitter = StationTransmitter();
  PictureLoader load_picture;  // none: "transmitter:PICTURE" cannot be used
  // The interface that turns an audio source's samples into edges, where the
  // wiring names none.
  InterfaceParams interface;
  // The interface named for this run (decode --interface): it wins over the
  // wiring's.
  std::optional<InterfaceKind> chosen_interface;
  // The run's stop, which ends a read of a file source that waits (a pipe,
  // a FIFO); none: such a read waits for its writer.
  const stop::StopToken* stop = nullptr;
};

struct OpenedSource {
  std::unique_ptr<SignalSource> source;  // never null
  Status status;                         // success when the source opened
};

// The interface for an audio source: the one chosen for the run, else the
// one its wiring names, else the options' own; tuned as the options say.
InterfaceParams InterfaceFor(const SourceSpec& spec, const SourceOptions& options);
// What a transmitter source sends: the options' transmission with the
// spec's transmitter options, at a sample rate that carries its highest
// frequency.
TransmitterParams TransmitterFor(const SourceSpec& spec, const SourceOptions& options);

OpenedSource OpenSignalSource(const SourceSpec& spec, const SourceOptions& options);

struct StationSources {
  OpenedSource com1;
  OpenedSource com2;
};
// Both ports; each message starts with the port's name ("COM2: ...").
StationSources OpenStationSources(const StationWiring& wiring, const SourceOptions& options);

}  // namespace orvex::receiver
