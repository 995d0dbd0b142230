#include "app/station/station.h"

#include <algorithm>
#include <cstdio>

#include "app/station/picture_format.h"
#include "app/station/picture_reader.h"
#include "app/station/station_defaults.h"
#include "capture/capture_state.h"
#include "capture/receiver_model.h"
#include "capture/receiver_state.h"
#include "capture/result_text.h"
#include "files/files_state.h"
#include "files/image_file_table.h"
#include "platform/console/console.h"
#include "platform/dos/device_channel.h"
#include "platform/dos/dos_clock.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/station_dir.h"
#include "platform/graph/kernel_state.h"
#include "print/print_state.h"
#include "screen/display_driver.h"
#include "screen/screen_state.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// How long a live source may take to deliver its first signal.
constexpr pc::MachineTime kSourceStartBound = 2 * pc::kNanosPerSecond;

Status LoadTransmitterPicture(const std::string& path, receiver::FaxPicture& picture) {
  const std::optional<PictureFormat> format = PictureFormatOf(path);
  if (!format) return Status::Failed("not a picture file (.FIG, .GIF, .TIF or .PNG)");
  IndexedPicture loaded;
  if (Status read = ReadPictureFile(path, *format, loaded); !read) return read;
  if (loaded.pixels.height() == 0) return Status::Failed("the picture has no lines");
  picture = std::move(loaded.pixels);
  return {};
}

}  // namespace

void ResetStationState() {
  TheSettingsState = {};
  TheReceiverState = {};
  TheCaptureState = {};
  TheScreenState = {};
  TheFilesState = {};
  ThePrintState = {};
  graph::Kernel() = {};
  dos::ResetDosDevices();
  dos::ResetStationOffset();
}

Station::Station(const StationConfig& config)
    : config_(config),
      machine_(config.time_base),
      card_(machine_, config.card, config.card_memory_kb),
      stop_keys_(machine_),
      probes_{pc::DsrProbe(machine_.SerialDsrLine(1)), pc::DsrProbe(machine_.SerialDsrLine(2))} {
  machine_.SetStopToken(&stop_);
  console::TheConsole().SetStopToken(&stop_);
  // While the stop stands: the screens are ended, and what a person sees
  // follows the card at once (a graphics episode ended is ended on the
  // terminal too, before the text screens come back).
  machine_.SetStopHook([this] {
    if (display_) display_->FollowCard();
    stop_keys_.Press();
  });
  pc::SetActiveMachine(&machine_);
  ResetStationState();
  // Only a station that a person works in shows its text screen in the
  // terminal; the others (scripts, decodes) leave the terminal as it is.
  console::TheConsole().SetTextScreen(config.interactive);
  if (config.interactive) {
    display_ = std::make_unique<display::StationDisplay>(machine_, card_, config.graphics);
    display_->SetStatusSource([this] { return status_.Line(); });
  }
  driver_result_ = RegisterDisplayDriver();
  ImageFileProcs files = ImageFileTable();
  files.save_note = [](std::uint16_t result) { return LastSaveNote(result); };
  InstallImageFiles(files);
  for (int port = 1; port <= 2; ++port)
    SetSource(port, nullptr);
}

Station::~Station() {
  CloseGraphics();
  DisconnectSources();
  machine_.SetStopHook({});
  display_.reset();
  console::TheConsole().SetStopToken(nullptr);
}

receiver::SignalSource& Station::source(int port) {
  return *sources_[PortSlot(port)];
}

void Station::PutSource(int port, receiver::SignalSource* source) {
  receiver::SignalSource*& slot = sources_[PortSlot(port)];
  if (slot != nullptr) slot->Disconnect();
  slot = source;
  if (sources_connected_ && !dynamic_cast<receiver::NoneSource*>(slot))
    slot->Connect(machine_, probes_[PortSlot(port)]);
}

void Station::ListenToDsr(int port, pc::DsrLine* listener) {
  probes_[PortSlot(port)].SetListener(listener);
}

void Station::SetSource(int port, std::unique_ptr<receiver::SignalSource> source) {
  std::unique_ptr<receiver::SignalSource> old = std::move(owned_[PortSlot(port)]);
  owned_[PortSlot(port)] = source ? std::move(source) : std::make_unique<receiver::NoneSource>();
  PutSource(port, owned_[PortSlot(port)].get());
}

void Station::LendSource(int port, receiver::SignalSource& source) {
  std::unique_ptr<receiver::SignalSource> old = std::move(owned_[PortSlot(port)]);
  PutSource(port, &source);
}

void Station::ReturnSource(int port) {
  if (owned_[PortSlot(port)] == nullptr) SetSource(port, nullptr);
}

std::vector<std::string> Station::OpenWiring(const receiver::StationWiring& wiring,
                                             const receiver::SourceOptions& options) {
  receiver::StationSources opened = receiver::OpenStationSources(wiring, options);
  std::vector<std::string> messages;
  if (!opened.com1.status) messages.push_back(opened.com1.status.text);
  if (!opened.com2.status) messages.push_back(opened.com2.status.text);
  SetSource(1, std::move(opened.com1.source));
  SetSource(2, std::move(opened.com2.source));
  return messages;
}

void Station::ConnectSources() {
  // On the host's clock machine time stands still while nothing runs on
  // the machine (the text screens); it catches up first, so that a signal
  // connected after a while begins now and not where the machine last was.
  machine_.Spend(0);
  pc::MachineTime latency = 0;
  for (const receiver::SignalSource* source : sources_)
    latency = std::max(latency, source->Latency());
  machine_.SetLiveSourceLatency(latency);
  for (std::size_t slot = 0; slot < sources_.size(); ++slot) {
    // Nothing behind a port drives nothing; the machine need not ask it.
    if (dynamic_cast<receiver::NoneSource*>(sources_[slot])) continue;
    sources_[slot]->Connect(machine_, probes_[slot]);
  }
  sources_connected_ = true;
  SetSourceEndedProbe(&ReceiverSourceEnded, this);
  // A sound card takes a moment to start its stream; the receiver's check of
  // its interface must not run before the signal has reached the line. A
  // device that never delivers is found out by that check.
  const pc::MachineTime give_up = machine_.Now() + kSourceStartBound;
  const auto flowing = [this] {
    return std::all_of(sources_.begin(), sources_.end(),
                       [](const receiver::SignalSource* source) { return source->Flowing(); });
  };
  while (!flowing() && machine_.Now() < give_up && !machine_.stop_requested())
    machine_.Idle();
}

void Station::DisconnectSources() {
  if (sources_connected_) SetSourceEndedProbe(nullptr, nullptr);
  for (receiver::SignalSource* source : sources_)
    source->Disconnect();
  sources_connected_ = false;
  machine_.SetLiveSourceLatency(0);
}

bool Station::ReceiverSourceEnded(void* station) {
  return static_cast<Station*>(station)->source(TheReceiverParams.ComPort).Ended();
}

std::int16_t Station::OpenGraphics() {
  const std::int16_t result = OpenScreenImage();
  graphics_open_ = result == 0;
  return result;
}

void Station::CloseGraphics() {
  if (!graphics_open_) return;
  CloseScreenImage();
  graphics_open_ = false;
}

bool NoSettingsFile(std::uint16_t load_result) {
  return load_result == dos::kIoFileNotFound || load_result == dos::kIoPathNotFound;
}

bool LoadStationSettings(const receiver::StationWiring& wiring) {
  TheSettings = DefaultSettingsFor(wiring);
  InitReceiverParams();
  const std::uint16_t loaded = LoadSettings();
  if (!TheSettingsFile.problem.empty())
    std::fprintf(stderr, "orvex: %s\n", TheSettingsFile.problem.c_str());
  DeriveReceiverParams();
  return !NoSettingsFile(loaded);
}

bool LoadStationSettings() {
  receiver::StationWiring wiring;
  LoadStationWiring(wiring);  // a bad line counts as not there
  return LoadStationSettings(wiring);
}

std::string AnotherStationText(const std::string& holder) {
  return "another station (" + holder + ") runs on the station directory " + dos::StationDir() +
         ": this one leaves the settings file alone, and what is set here is not kept";
}

Status LoadStationWiring(receiver::StationWiring& wiring) {
  wiring = receiver::StationWiring{};
  return receiver::LoadWiringFile(dos::StationDir() + std::string(receiver::kWiringFileName),
                                  wiring);
}

receiver::SourceOptions StationSourceOptions(const ReceiverParams& params) {
  receiver::SourceOptions options;
  // The interface is tuned to the band the receiver maps from black to white.
  if (params.BlackFrequency != params.WhiteFrequency) {
    options.interface.black_hz = params.BlackFrequency;
    options.interface.white_hz = params.WhiteFrequency;
  }
  if (params.LinesPerMinute > 0) options.interface.lines_per_minute = params.LinesPerMinute;
  options.interface.rising_edges_only = !params.BothEdges;
  options.load_picture = &LoadTransmitterPicture;
  return options;
}

}  // namespace orvex
