#include "app/shell/picture_command_runner.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "app/shell/fax_application.h"
#include "app/station/station.h"
#include "app/station/station_printer.h"
#include "capture/capture_run.h"
#include "capture/result_text.h"
#include "decode/auto_memory.h"
#include "decode/live_auto.h"
#include "files/files_state.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "platform/tv/desktop.h"
#include "platform/tv/message_box.h"
#include "platform/tv/program.h"
#include "platform/tv/static_text.h"
#include "platform/tv/tv_state.h"
#include "settings/receiver_params.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// The framework's control character that centres a message's lines.
constexpr char kCentre = '\x03';
// A message box's frame and margins around its text: 3 columns each side;
// 2 rows above, 3 below (the button row).
constexpr tv::Point kBoxMargins = {6, 5};

// The receiver's port hears its source only while a receiver command runs:
// the source is opened afresh for each one, matched to the receiver
// settings of the moment (the test transmitter sends what the receiver
// expects), and a sound card is held only while the station listens. The
// other port has nothing behind it meanwhile.
//
// With the receiver set to auto, the command's captures settle themselves
// from each transmission (live_auto.h); a clock settled on phasing is kept
// for the wiring at once.
class ConnectedSource {
 public:
  explicit ConnectedSource(FaxApplication& app) : station_(app.station()) {
    DeriveReceiverParams();
    const int port = TheReceiverParams.ComPort == 2 ? 2 : 1;
    const receiver::SourceSpec& source = receiver::WiredSource(app.wiring, port);
    receiver::StationWiring only_port{receiver::SourceSpec{}, receiver::SourceSpec{}};
    (port == 2 ? only_port.com2 : only_port.com1) = source;
    if (app.auto_memory.receiver_auto) {
      AutoMemory& memory = app.auto_memory;
      // A second station on the directory leaves the file to the first.
      const bool keep = app.owns_settings;
      live_.emplace(memory, ClockKey(source), [&memory, keep] {
        if (keep) SaveAutoMemory(ProgramDir, memory);
      });
      SetLiveStart(&*live_);
    }
    for (const std::string& message :
         station_.OpenWiring(only_port, StationSourceOptions(TheReceiverParams)))
      tv::MessageBox(kCentre + message, tv::mfError | tv::mfOKButton);
    station_.ConnectSources();
  }
  ~ConnectedSource() {
    SetLiveStart(nullptr);
    station_.DisconnectSources();
  }
  ConnectedSource(const ConnectedSource&) = delete;
  ConnectedSource& operator=(const ConnectedSource&) = delete;

 private:
  Station& station_;
  std::optional<LiveAuto> live_;
};

}  // namespace

void ShowReport(std::string_view text, std::uint16_t options) {
  // Each line centred; the box grows from the usual 40 x 9 to fit the
  // longest line, then the lines it takes.
  std::string centred;
  std::size_t longest = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    centred += (centred.empty() ? "" : "\n") + std::string(1, kCentre) + std::string(line);
    longest = std::max(longest, line.size());
    start = end + 1;
  }
  tv::Program* program = tv::Tv().program;
  if (program == nullptr || program->desktop == nullptr) return;
  const tv::Point desk = program->desktop->size;
  const int width = std::clamp(static_cast<int>(longest) + kBoxMargins.x, tv::kMessageBoxSize.x,
                               std::max(desk.x, tv::kMessageBoxSize.x));
  const auto lines = static_cast<int>(tv::LayOutText(centred, width - kBoxMargins.x).size());
  const int height = std::clamp(lines + kBoxMargins.y, tv::kMessageBoxSize.y,
                                std::max(desk.y, tv::kMessageBoxSize.y));
  tv::Rect bounds(0, 0, width, height);
  bounds.Move((desk.x - width) / 2, (desk.y - height) / 2);
  tv::MessageBoxRect(bounds, centred, options);
}

void ReportResult(ResultTable table, std::uint16_t code, std::string_view shown_file) {
  const std::string message = table == ResultTable::kShowImage ? ShowImageReport(shown_file, code)
                                                               : ResultReport(table, code);
  if (message.empty()) return;
  ShowReport(message, tv::mfError | tv::mfOKButton);
}

void ReportSaved(const std::vector<PictureSave>& saves) {
  const std::string saved = SavedPicturesText(saves);
  if (saved.empty()) return;
  ShowReport(saved, tv::mfInformation | tv::mfOKButton);
}

std::uint16_t RunGraphicsCommand(FaxApplication& app, ResultTable table,
                                 const std::function<std::uint16_t()>& entry,
                                 std::string_view shown_file) {
  const std::string last_saved = LastImageName;
  PictureSaves.clear();
  const std::uint16_t result = entry();
  app.Redraw();
  if (app.station().stop().stopped()) {
    // The stop came while the command had the screen; the shell's loops end
    // on it now. Nobody is left to read a message box.
    std::string message = table == ResultTable::kShowImage ? ShowImageReport(shown_file, result)
                                                           : ResultReport(table, result);
    std::replace(message.begin(), message.end(), '\n', ' ');
    if (!message.empty()) {
      app.stop_note = "stopped: " + message;
    } else if (LastImageName != last_saved) {
      app.stop_note = "stopped; the picture received is saved as " + LastImageName;
    }
    return result;
  }
  ReportResult(table, result, shown_file);
  // The hard copy stops at a printer error without a word in graphics; it
  // is said here, once the text screen is back.
  if (const std::string failure = TakePrinterFailure(); !failure.empty()) {
    std::string message = failure;
    message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
    tv::MessageBox(kCentre + message + ".", tv::mfError | tv::mfOKButton);
  }
  if (table != ResultTable::kScheduledCapture) ReportSaved(PictureSaves);
  return result;
}

std::uint16_t RunReceiverCommand(FaxApplication& app, ResultTable table,
                                 const std::function<std::uint16_t()>& entry) {
  return RunGraphicsCommand(app, table, [&] {
    const ConnectedSource connected(app);
    return entry();
  });
}

}  // namespace orvex
