/*
 * Maps a source spec to a signal source by switching on its kind. Transmitter, audio file and raw
 * PCM specs each yield a sample reader, which a ReplaySource then owns and feeds through the
 * interface that InterfaceFor settles. A sound card gets that interface directly, and a serial
 * port takes none. Each failure comes back through Failed as a NoneSource with its reason, so one
 * port that cannot open does not keep the other from opening.
 */
#include "platform/receiver/sources/open_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/receiver/sources/raw_pcm_reader.h"
#include "platform/receiver/sources/replay_source.h"
#include "platform/receiver/sources/serial_dsr_source.h"
#include "platform/receiver/sources/sndfile_reader.h"
#include "platform/receiver/sources/sound_card_source.h"
#include "platform/receiver/transmitter/test_chart.h"

namespace orvex::receiver {
namespace {

// The squarer needs a few samples per cycle of the highest frequency.
constexpr double kSamplesPerCycle = 4;
// At four samples per cycle this rate covers tones up to 11025 Hz.
constexpr double kHighRateHz = 44100;
constexpr int kIoc288 = 288;
constexpr double kStartTone576Hz = 300;
constexpr double kStartTone288Hz = 675;

OpenedSource Failed(std::string text) {
  return {std::make_unique<NoneSource>(), Status::Failed(std::move(text))};
}

// For a status a reader or device already filled in, passed on unchanged.
OpenedSource Failed(Status status) {
  return {std::make_unique<NoneSource>(), std::move(status)};
}

// An empty path sends the built-in chart, which needs no loader; any other path is a picture to
// load first.
OpenedSource OpenTransmitter(const SourceSpec& spec, const SourceOptions& options) {
  FaxPicture picture;
  std::string description = "the test transmitter";
  if (spec.path.empty()) {
    picture = TestChart();
  } else {
    description += " sending \"" + spec.path + "\"";
    // Calling an empty std::function throws, so a missing loader becomes a message before the call
    // below.
    if (!options.load_picture) return Failed("the test transmitter cannot read pictures here");
    if (const Status loaded = options.load_picture(spec.path, picture); !loaded)
      return Failed("the test transmitter cannot send \"" + spec.path + "\": " + loaded.text);
  }
  Status error;
  auto transmitter = Transmitter::Create(TransmitterFor(spec, options), std::move(picture), error);
  if (!transmitter) return Failed("the test transmitter cannot start: " + error.text);
  return {std::make_unique<ReplaySource>(description, std::move(transmitter),
                                         InterfaceFor(spec, options)),
          {}};
}

OpenedSource OpenAudioFile(const SourceSpec& spec, const SourceOptions& options) {
  // libsndfile's own words for a missing file are less plain than these.
  std::error_code exists_error;
  if (!std::filesystem::exists(spec.path, exists_error))
    return Failed(Status::FromErrno(ENOENT, "cannot open audio file \"" + spec.path + "\""));
  Status error;
  auto reader = SndfileReader::Open(spec.path, error, options.stop);
  if (!reader) return Failed(error);
  return {std::make_unique<ReplaySource>("audio file \"" + spec.path + "\"", std::move(reader),
                                         InterfaceFor(spec, options)),
          {}};
}

OpenedSource OpenRaw(const SourceSpec& spec, const SourceOptions& options) {
  Status error;
  auto reader = RawPcmReader::Open(spec.path, spec.sample_rate_hz, error, options.stop);
  if (!reader) return Failed(error);
  const std::string name = spec.path == "-" ? "standard input" : "\"" + spec.path + "\"";
  return {std::make_unique<ReplaySource>("raw audio " + name, std::move(reader),
                                         InterfaceFor(spec, options)),
          {}};
}

}  // namespace

TransmitterParams StationTransmitter() {
  TransmitterParams params;
  params.repeat = true;
  return params;
}

// Starts from the options' parameters and replaces only what the spec sets; an unset option keeps
// the value it had. The sample rate comes last because it depends on the final black and white
// frequencies.
TransmitterParams TransmitterFor(const SourceSpec& spec, const SourceOptions& options) {
  TransmitterParams params = options.transmitter;
  const TransmitterOptions& o = spec.transmitter;
  if (o.lines_per_minute) params.lines_per_minute = *o.lines_per_minute;
  // Any IOC other than 288 gets the 300 Hz tone.
  if (o.ioc) params.start_tone_hz = *o.ioc == kIoc288 ? kStartTone288Hz : kStartTone576Hz;
  if (o.black_hz) params.black_hz = *o.black_hz;
  if (o.white_hz) params.white_hz = *o.white_hz;
  if (o.phasing) {
    // None only sets the length to 0; a colour leaves the length as the options gave it.
    if (*o.phasing == PhasingChoice::kNone)
      params.phasing_s = 0;
    else
      params.phasing_colour =
          *o.phasing == PhasingChoice::kBlack ? PhasingColour::kBlack : PhasingColour::kWhite;
  }
  if (o.clock_error_ppm) params.clock_error_ppm = *o.clock_error_ppm;
  if (o.snr_db) params.snr_db = *o.snr_db;
  // With white at 2300 Hz the need is 9200 samples a second: a rate of 9200 stays, while 8000
  // becomes 44100. The inner max keeps a rate already above 44100 from being lowered.
  if (std::max(params.black_hz, params.white_hz) * kSamplesPerCycle > params.sample_rate_hz)
    params.sample_rate_hz = std::max(params.sample_rate_hz, kHighRateHz);
  return params;
}

InterfaceParams InterfaceFor(const SourceSpec& spec, const SourceOptions& options) {
  InterfaceParams params = options.interface;
  if (options.chosen_interface)
    params.kind = *options.chosen_interface;
  else if (spec.interface)
    params.kind = *spec.interface;
  return params;
}

OpenedSource OpenSignalSource(const SourceSpec& spec, const SourceOptions& options) {
  Status error;
  switch (spec.kind) {
    case SourceKind::kNone:
      return {std::make_unique<NoneSource>(), {}};
    case SourceKind::kTransmitter:
      return OpenTransmitter(spec, options);
    case SourceKind::kAudioFile:
      return OpenAudioFile(spec, options);
    case SourceKind::kRawPcm:
      return OpenRaw(spec, options);
    case SourceKind::kSoundCard:
      // The error is read only when Open returned null.
      if (auto source = SoundCardSource::Open(spec.path, InterfaceFor(spec, options), error))
        return {std::move(source), {}};
      return Failed(error);
    case SourceKind::kSerial:
      if (auto source = SerialDsrSource::Open(spec.path, error)) return {std::move(source), {}};
      return Failed(error);
  }
  // Reached only when the kind matches none of the cases above.
  return Failed("unknown receiver source");
}

StationSources OpenStationSources(const StationWiring& wiring, const SourceOptions& options) {
  // Braced initialisers run left to right, so COM1 is opened before COM2, and COM2 is tried even
  // when COM1 failed.
  StationSources sources{OpenSignalSource(wiring.com1, options),
                         OpenSignalSource(wiring.com2, options)};
  // Only a failed status gets the prefix; the text of a success stays as it is.
  if (!sources.com1.status) sources.com1.status.text = "COM1: " + sources.com1.status.text;
  if (!sources.com2.status) sources.com2.status.text = "COM2: " + sources.com2.status.text;
  return sources;
}

}  // namespace orvex::receiver
