#include "app/station/decoder.h"

#include "app/station/page_picture.h"
#include "capture/capture_run.h"
#include "capture/receiver_state.h"
#include "capture/signal_watch.h"
#include "decode/auto_receiver.h"
#include "decode/look_ahead.h"
#include "platform/display/renderer.h"
#include "platform/pc/scan_codes.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// The rows a capture fills before the page is full: ImageTop to 798.
constexpr std::uint16_t kCaptureRows = kPagePictureRows - 1;
constexpr double kFastestLinesPerMinute = 240;
// Of a look-ahead that showed no transmission's start, what is looked at
// again with the input that follows it.
constexpr double kKeptAheadSeconds = 10;

// The reception's watch on the machine's clock: every tick it is told where
// the capture stands; when it asks for the end of the picture, the capture
// run is ended as its Enter key ends it, keeping what was received.
class WatchTicks final : public pc::EventSource {
 public:
  static constexpr pc::MachineTime kTick = 100 * pc::kNanosPerMilli;

  WatchTicks(pc::Machine& machine, ReceptionWatch& watch)
      : machine_(machine), watch_(watch), next_(machine.Now() + kTick) {
    watch_.Begin(machine_.Now());
    machine_.AddEventSource(this);
  }
  ~WatchTicks() override {
    machine_.RemoveEventSource(this);
    watch_.End(machine_.Now());
  }
  WatchTicks(const WatchTicks&) = delete;
  WatchTicks& operator=(const WatchTicks&) = delete;

  pc::MachineTime NextEventTime() const override { return next_; }
  void RunEvent() override {
    next_ += kTick;
    stage_ = ObserveStage(stage_);
    if (verdict_ != WatchVerdict::kGoOn) return;
    verdict_ = watch_.Progress({.stage = stage_, .lines = ImageLines, .now = machine_.Now()});
    if (verdict_ == WatchVerdict::kGoOn) return;
    // Enter ends a picture keeping it; Esc ends the waits before one.
    machine_.keyboard().StrokeKey(stage_ == DecodeStage::kReceiving ? pc::keys::kEnter
                                                                    : pc::keys::kEsc);
  }
  // Why the watch ended the picture; kGoOn when it did not.
  WatchVerdict verdict() const {
    return stage_ == DecodeStage::kReceiving ? verdict_ : WatchVerdict::kGoOn;
  }

 private:
  pc::Machine& machine_;
  ReceptionWatch& watch_;
  pc::MachineTime next_;
  DecodeStage stage_ = DecodeStage::kStarting;
  WatchVerdict verdict_ = WatchVerdict::kGoOn;
};

}  // namespace

std::unique_ptr<Decoder> Decoder::Open(Station& station, const DecoderSetup& setup, Status& error) {
  receiver::SourceOptions options = StationSourceOptions(TheReceiverParams);
  options.interface.kind = setup.interface;
  options.chosen_interface = setup.chosen_interface;
  options.stop = &station.stop();
  std::unique_ptr<DecodeInput> input =
      DecodeInput::Open(setup.input, setup.rate_hz, options, error);
  if (!input) return nullptr;
  return std::unique_ptr<Decoder>(new Decoder(station, setup, std::move(input)));
}

Decoder::Decoder(Station& station, const DecoderSetup& setup, std::unique_ptr<DecodeInput> input)
    : station_(station), setup_(setup), input_(std::move(input)) {}

Decoder::~Decoder() {
  if (lent_port_ != 0) station_.ReturnSource(lent_port_);
}

Decoder::Settled Decoder::Settle() {
  if (setup_.given.all()) return {};
  receiver::LookAheadReader* reader = input_->look_ahead();
  if (reader == nullptr)
    return {input_->live()
                ? "auto: a live input cannot be looked ahead into; the station's settings"
                : "",
            0, std::nullopt, false};
  receiver::SourceOptions options = StationSourceOptions(TheReceiverParams);
  options.interface.kind = setup_.interface;
  LookAheadSetup ahead_setup{.interface = options.interface,
                             .interface_given = setup_.interface_given,
                             .both_edges = TheReceiverParams.BothEdges,
                             .stop = &station_.stop()};
  // Black and white not given are to be measured: until then the
  // interface listens where radio-fax sends them.
  const receiver::InterfaceParams hf_fax;
  if (!setup_.given.test(Bit(ReceiverField::kBlack)))
    ahead_setup.interface.black_hz = hf_fax.black_hz;
  if (!setup_.given.test(Bit(ReceiverField::kWhite)))
    ahead_setup.interface.white_hz = hf_fax.white_hz;
  // A line rate not given is to be measured too: until then the interface
  // smooths no more than the fastest rate allows, whatever the station's
  // settings say, so that the phasing pulses keep their edges.
  if (!setup_.given.test(Bit(ReceiverField::kLinesPerMinute)))
    ahead_setup.interface.lines_per_minute = kFastestLinesPerMinute;
  LookAheadResult ahead = LookAhead(*reader, ahead_setup);
  // Where a transmission must begin with its start tone or phasing lines,
  // what shows neither is passed over (the last seconds kept, where a
  // start tone may be beginning) and the input looked into again.
  while (setup_.start_needed && !ahead.survey.start_tone && !ahead.survey.phasing &&
         !station_.stop().stopped()) {
    const std::size_t kept = static_cast<std::size_t>(kKeptAheadSeconds * ahead.sample_rate_hz);
    const std::size_t looked = reader->ahead_count();
    if (reader->ended() && looked <= kept) {
      reader->Skip(looked);
      return {.line = "", .start_tone_hz = 0, .interface = std::nullopt, .nothing = true};
    }
    reader->Skip(looked > kept ? looked - kept : looked);
    ahead = LookAhead(*reader, ahead_setup);
  }
  const std::string interface_words =
      setup_.interface_given ? "" : InterfaceWords(ahead.interface, ahead.heard);
  const AutoSettled settled = SettleReceiver(ahead.survey, ahead.sample_rate_hz, setup_.given,
                                             interface_words, TheSettings);
  DeriveReceiverParams();
  // The reception's interface, tuned to what was settled.
  options = StationSourceOptions(TheReceiverParams);
  options.interface.kind = ahead.interface;
  input_->SetInterface(options.interface);
  reader->Skip(settled.skip_samples);
  const double start_tone_hz =
      ahead.survey.start_tone ? static_cast<double>(ahead.survey.start_tone->tone_hz) : 0.0;
  return {settled.line, start_tone_hz, ahead.interface, false};
}

ReceptionReport Decoder::Receive() {
  ReceptionReport report;
  const Settled settled = Settle();
  report.settled = settled.line;
  report.start_tone_hz = settled.start_tone_hz;
  report.interface = settled.interface;
  if (settled.nothing) return report;  // the input ended first
  const bool quiet = setup_.progress == ProgressStyle::kQuiet;
  if (!report.settled.empty() && !quiet && setup_.log != nullptr)
    std::fprintf(setup_.log, "orvex decode: %s\n", report.settled.c_str());
  // The screen image as the settled receiver has it (palette, aspect).
  station_.CloseGraphics();
  if (station_.driver_result() < 0 || station_.OpenGraphics() != 0) {
    report.failure = "the emulated display card cannot show the page";
    return report;
  }

  const int port = TheReceiverParams.ComPort;
  lent_port_ = port;
  station_.LendSource(port, input_->source());
  full_.reset();
  if (setup_.full_resolution) {
    // The width the start tone announces (or the station waits for).
    const double start_tone_hz =
        settled.start_tone_hz > 0 ? settled.start_tone_hz : TheReceiverParams.StartToneHz;
    full_.emplace(
        FullResolutionFor(TheReceiverParams, IocOfStartTone(start_tone_hz), setup_.shift));
    station_.ListenToDsr(port, &*full_);
    SetLineHook(&FullResolution::LineHook, &*full_);
  }
  station_.ConnectSources();
  std::uint8_t key = 0;
  bool output_closed = false;
  WatchVerdict verdict = WatchVerdict::kGoOn;
  {
    std::optional<WatchTicks> ticks;
    if (setup_.watch != nullptr) ticks.emplace(station_.machine(), *setup_.watch);
    DecodeMonitor monitor(station_.machine(), *input_, setup_.progress,
                          setup_.log != nullptr ? setup_.log : stderr);
    if (setup_.picture_fd >= 0) monitor.WatchOutput(setup_.picture_fd, station_.stop());
    std::uint16_t pan_x = 0;
    key = Capture(pan_x, CaptureAspect);
    report.stage = monitor.Finish();
    output_closed = monitor.output_closed();
    if (ticks) verdict = ticks->verdict();
  }
  station_.DisconnectSources();
  if (full_) {
    SetLineHook(nullptr, nullptr);
    station_.ListenToDsr(port, nullptr);
    full_->Finish(TheSampleClock.last_read);
  }
  station_.ReturnSource(port);
  lent_port_ = 0;

  report.lines = ImageLines;
  report.read = input_->ReadStatus();
  if (output_closed) {
    report.end = DecodeEnd::kOutputClosed;
  } else if (station_.stop().stopped() || LastReceptionEnd() == ReceptionEnd::kStopped) {
    report.end = DecodeEnd::kStopped;
  } else if (verdict == WatchVerdict::kSignalLost) {
    report.end = DecodeEnd::kSignalLost;
  } else if (verdict == WatchVerdict::kStopTone) {
    report.end = DecodeEnd::kStopTone;
  } else if (key == kKeyEnter) {
    report.end = DecodeEnd::kEndOfInput;
  } else if (ImageLines >= kCaptureRows) {
    report.end = DecodeEnd::kPageFull;
  } else {
    report.end = DecodeEnd::kStopTone;
  }
  return report;
}

Status Decoder::Save(PendingOutput& output, PictureFormat format, std::uint16_t shift,
                     const std::string& dated_stem) {
  if (Status saved = SavePictureFile(output, format, shift); !saved) return saved;
  if (!dated_stem.empty()) return output.CommitAsNew(dated_stem, UpperExtension(format));
  return output.Commit();
}

display::Frame Decoder::MonitorFrame() const {
  return display::RenderFrame(station_.card());
}

std::string EndText(const ReceptionReport& report) {
  const std::string lines = std::to_string(report.lines) + " picture lines received";
  switch (report.end) {
    case DecodeEnd::kStopped:
      return lines + "; stopped";
    case DecodeEnd::kOutputClosed:
      return lines + "; standard output was closed";
    case DecodeEnd::kEndOfInput:
      return lines + "; the input ended";
    case DecodeEnd::kPageFull:
      return lines + "; the page is full";
    case DecodeEnd::kSignalLost:
      return lines + "; the signal was lost";
    case DecodeEnd::kStopTone:
      break;
  }
  return lines + "; stop tone heard";
}

std::string NothingReceivedText(const ReceptionReport& report) {
  if (report.end == DecodeEnd::kStopped || report.end == DecodeEnd::kOutputClosed)
    return "stopped before any picture line was received";
  if (SamplesRead == 0) return "no signal heard in the input";
  const ReceiverParams& params = TheReceiverParams;
  if (report.stage <= DecodeStage::kStartTone && params.StartToneEnabled)
    return "no start tone heard; try --start-tone off";
  if (report.stage == DecodeStage::kPhasing)
    return "no phasing heard before the input ended; try --phasing none";
  return "the input ended before any picture line was received";
}

}  // namespace orvex
