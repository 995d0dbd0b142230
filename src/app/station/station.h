// The station: the emulated PC that a run of the program works on. One
// object builds it: the machine (on the host's clock for live use, on
// virtual time for decoding recordings and for tests), the VGA or EGA card
// (`--display vga|ega|none`), the registered display driver, and the signal
// sources behind COM1 and COM2, whose edges drive the serial ports' DSR
// lines. Building it is the program's start: every subsystem's state is put
// back as it is when the program starts (the settings at their built-in
// defaults, nothing derived yet), so the settings are loaded after it.
//
// The station owns the run's one stop (stop_token.h): its machine waits on
// it, the text framework and the readers of its inputs answer to it, and
// while it stands every screen ends as the operator would end it
// (stop_keys.h). Who catches the signals into it is the program's choice
// (stop_signals.h); a station in a test catches none.
//
// Graphics come in episodes, as on the PC: every picture command opens the
// screen image and closes it again. An interactive station shows each
// episode in a window of its own when there is a display to show it on (the
// station display follows the card into and out of graphics modes); other
// stations (scripts, servers, decodes) run graphics unseen, and only the
// page and the card's registers hold the picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/station/station_status.h"
#include "app/station/stop_keys.h"
#include "platform/display/station_display.h"
#include "platform/pc/dsr_probe.h"
#include "platform/pc/machine.h"
#include "platform/receiver/sources/open_source.h"
#include "platform/receiver/sources/signal_source.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "platform/stop/stop_token.h"
#include "platform/vga/card_kind.h"
#include "platform/vga/vga_card.h"
#include "settings/receiver_params.h"

namespace orvex {

struct StationConfig {
  pc::TimeBase time_base = pc::TimeBase::kHost;
  vga::CardKind card = vga::kDefaultCardKind;
  // A person is watching: graphics episodes are shown (in a window, or with
  // the terminal's keys when there is none) as `graphics` says.
  bool interactive = false;
  display::DisplayChoice graphics{};
  unsigned card_memory_kb = vga::kFullMemoryKb;  // EGA only: 64, 128, 192 or 256
};

// The state of every subsystem as the program starts: the settings, capture,
// the screen image, the image files, printing, the graphics kernel, the DOS
// devices (nothing behind LPT1) and the DOS clock's offset. The station does it as it is built.
void ResetStationState();

class Station {
 public:
  // Makes its machine the active one, resets every subsystem's state
  // (ResetStationState), registers the display driver and gives the viewer
  // the picture files.
  explicit Station(const StationConfig& config);
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  pc::Machine& machine() { return machine_; }
  stop::StopToken& stop() { return stop_; }
  vga::VgaCard& card() { return card_; }
  const vga::VgaCard& card() const { return card_; }
  // What a person sees of the graphics; null on a station without one.
  display::StationDisplay* display() { return display_.get(); }
  const StationConfig& config() const { return config_; }
  // RegisterDisplayDriver's result; negative means the driver is unusable.
  int driver_result() const { return driver_result_; }

  // The source behind COM1 (1) or COM2 (2); any other number is COM1, as
  // for the receiver. "none" until one is set.
  receiver::SignalSource& source(int port);
  // Puts a source behind a port instead of the one there. It is connected at
  // once when the station's sources are connected.
  void SetSource(int port, std::unique_ptr<receiver::SignalSource> source);
  // The same with a source that stays the caller's (a decode's input): the
  // station only refers to it, until ReturnSource or another source takes
  // the port; the caller keeps it alive that long.
  void LendSource(int port, receiver::SignalSource& source);
  // Disconnects a lent source and leaves the port with nothing behind it.
  void ReturnSource(int port);
  // Opens the sources the wiring names; returns one message for each port
  // whose source could not be opened ("COM2: ..."); that port then has none.
  std::vector<std::string> OpenWiring(const receiver::StationWiring& wiring,
                                      const receiver::SourceOptions& options);
  // The signals begin now: every source drives its port's DSR line, and the
  // receiver's signal watch learns when the source behind the receiver's
  // port has run out (SetSourceEndedProbe). Returns once every source
  // delivers (a sound card's stream has started), after two seconds, or at
  // the stop.
  void ConnectSources();
  // Every edge of the port's source reaches `listener` as well as the port
  // (null: nobody's); the full-resolution picture listens so.
  void ListenToDsr(int port, pc::DsrLine* listener);
  void DisconnectSources();

  // A graphics episode: OpenScreenImage's result (0 when the page is there).
  std::int16_t OpenGraphics();
  void CloseGraphics();

 private:
  static std::size_t PortSlot(int port) { return port == 2 ? 1 : 0; }
  static int PortNumber(std::size_t slot) { return static_cast<int>(slot) + 1; }

  void PutSource(int port, receiver::SignalSource* source);
  // The signal watch's probe, with the station as its context.
  static bool ReceiverSourceEnded(void* station);

  StationConfig config_;
  stop::StopToken stop_;  // before the machine that waits on it
  pc::Machine machine_;
  vga::VgaCard card_;
  StopKeys stop_keys_;
  int driver_result_ = 0;
  // Behind each port: its own source, or a lent one (owned_ is then null).
  std::array<std::unique_ptr<receiver::SignalSource>, 2> owned_;
  std::array<receiver::SignalSource*, 2> sources_{};
  StationStatus status_;  // the line a display without a screen shows
  // In front of the ports' DSR lines: the sources drive these.
  std::array<pc::DsrProbe, 2> probes_;
  std::unique_ptr<display::StationDisplay> display_;  // interactive stations only
  bool sources_connected_ = false;
  bool graphics_open_ = false;
};

// Start-up of the receiver globals for a run: the built-in settings that fit
// the wiring (station_defaults.h), the program's (station's) directory, the
// first receiver values, then the settings file from the station directory
// over them (a missing or refused file leaves them; a refused one is said
// on standard error), and the receiver
// parameters derived. False when there is no settings file yet.
bool LoadStationSettings(const receiver::StationWiring& wiring);
// The same for the wiring of orvex.ini (a bad line counts as not there), for
// the commands that take no wiring of their own.
bool LoadStationSettings();
// Whether LoadSettings' result means there is no settings file yet.
bool NoSettingsFile(std::uint16_t load_result);

// What a second station on the station directory is told: who holds it
// ("process 4711"), and that this one leaves the settings file alone.
std::string AnotherStationText(const std::string& holder);

// The wiring: the defaults, then orvex.ini from the station directory. A
// failure names the first bad line (the good lines are applied).
Status LoadStationWiring(receiver::StationWiring& wiring);

// The source options of the station: the picture files the transmitter can
// send, and the receiver interface tuned to the receiver's black, white and
// line rate. A transmitter sends its own transmission whatever the receiver
// expects (open_source.h).
receiver::SourceOptions StationSourceOptions(const ReceiverParams& params);

}  // namespace orvex
