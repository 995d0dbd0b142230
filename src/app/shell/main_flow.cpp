#include "app/shell/main_flow.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/fax_application.h"
#include "app/shell/schedule.h"
#include "app/shell/start_notices.h"
#include "app/station/station.h"
#include "app/station/station_defaults.h"
#include "capture/result_text.h"
#include "decode/auto_memory.h"
#include "platform/dos/station_lock.h"
#include "platform/stop/stop_signals.h"
#include "platform/tv/managers.h"
#include "platform/tv/ncurses_terminal.h"
#include "screen/display_driver.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

// The framework answers to the station's stop, not to a stop of its own,
// for as long as the shell runs.
class FrameworkOnStationStop {
 public:
  explicit FrameworkOnStationStop(stop::StopToken& token) { tv::UseStopToken(&token); }
  ~FrameworkOnStationStop() { tv::UseStopToken(nullptr); }
  FrameworkOnStationStop(const FrameworkOnStationStop&) = delete;
  FrameworkOnStationStop& operator=(const FrameworkOnStationStop&) = delete;
};

// What a first start assumed, as one of the start's notices.
std::string FirstRunNotice(const receiver::StationWiring& wiring) {
  std::string notice =
      FirstRunText(wiring, ProgramDir, "Options > Receiver (its Auto settles it from the signal)");
  notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
  return notice + ".";
}

}  // namespace

int RunShell(Station& station, const receiver::StationWiring& wiring,
             const std::vector<DateTime>& scheduled) {
  Schedule schedule;
  for (const DateTime& at : scheduled)
    schedule.Insert(std::make_unique<ScheduleEntry>(MakeScheduleEntry(at)));
  // One stop for the whole station: the signals, Ctrl+C and a hang-up at the
  // text screens, and any of them while a picture command has the screen.
  const stop::StopSignals signals(station.stop());
  const FrameworkOnStationStop framework(station.stop());
  std::unique_ptr<FaxApplication> app = FaxApplication::Create(station, schedule);
  if (!app) return kExitNoCard;
  if (!app->ScreenStarted()) {
    // Without a terminal the event loop would end at once and look like a
    // normal end; the settings are left alone.
    app.reset();
    const std::string problem = tv::TextScreenProblem(STDOUT_FILENO, nullptr);
    std::fprintf(stderr,
                 "orvex: the station needs a terminal (standard input and output)%s%s; the "
                 "commands for scripts are in 'orvex --help'\n",
                 problem.empty() ? "" : ": ", problem.c_str());
    return kExitNoTerminal;
  }
  app->wiring = wiring;
  // A second station on the station directory is told, and leaves the
  // settings file to the first.
  dos::StationLock lock;
  const bool own_settings = lock.Take(ProgramDir) != dos::StationLock::State::kElsewhere;
  app->owns_settings = own_settings;
  const Status memory_read = LoadAutoMemory(ProgramDir, app->auto_memory);
  TheSettings = DefaultSettingsFor(wiring);
  const bool first_start = NoSettingsFile(LoadSettings());
  std::vector<std::string> notices = StartNotices(own_settings ? std::string() : lock.holder());
  if (first_start) notices.insert(notices.begin(), FirstRunNotice(wiring));
  if (!memory_read) notices.push_back("The receiver's auto: " + memory_read.text + ".");
  ShowStartNotices(notices);
  app->Run();
  const std::uint16_t saved = own_settings ? SaveSettings() : 0;
  // Beside the settings, whatever became of the auto choice. A station that
  // never had the file and never chose auto leaves none; a second station
  // leaves it to the first.
  const AutoMemory none;
  std::uint16_t memory_saved = 0;
  if (own_settings && (app->auto_memory != none ||
                       std::filesystem::exists(ProgramDir + std::string(kAutoMemoryFileName))))
    memory_saved = SaveAutoMemory(ProgramDir, app->auto_memory);
  const std::string stop_note = app->stop_note;
  app.reset();
  if (!stop_note.empty()) std::fprintf(stderr, "orvex: %s\n", stop_note.c_str());
  if (saved != 0)
    std::fprintf(stderr, "orvex: the settings could not be written to %s%s: %s\n",
                 ProgramDir.c_str(), kSettingsFileName, ResultText(saved).c_str());
  if (!TheSettingsFile.kept_aside.empty())
    std::fprintf(stderr, "orvex: the settings file that could not be read is kept as %s\n",
                 TheSettingsFile.kept_aside.c_str());
  if (memory_saved != 0)
    std::fprintf(stderr, "orvex: the receiver's auto could not be written to %s%s: %s\n",
                 ProgramDir.c_str(), std::string(kAutoMemoryFileName).c_str(),
                 ResultText(memory_saved).c_str());
  return 0;
}

}  // namespace orvex
