// The station's text shell: the application with its menu bar, its status
// line with hints, the date and time over the right end of the bottom row,
// and the dispatch of every menu command (command_dispatch.h). It works on
// the station (the emulated PC, whose signal sources it connects for each
// receiver command) and on the schedule, which the main flow owns.
//
//   Station station(config);
//   Schedule schedule;
//   std::unique_ptr<FaxApplication> app = FaxApplication::Create(station, schedule);
//   if (!app) return kExitNoCard;       // the message is written
//   app->Run();
#pragma once

#include <memory>

#include "app/shell/clock_views.h"
#include "decode/auto_memory.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "platform/tv/application.h"
#include "platform/tv/menu_bar.h"
#include "platform/tv/status_line.h"

namespace orvex {

class Schedule;
class Station;
class WaitDialog;

class FaxApplication : public tv::Application {
 public:
  // DetectDisplay first: without a supported card, "Graphics card supported
  // not found. Program aborted." and an empty line go to standard output and
  // nullptr comes back, before the framework takes the terminal.
  static std::unique_ptr<FaxApplication> Create(Station& station, Schedule& schedule);

  FaxApplication(Station& station, Schedule& schedule);
  ~FaxApplication() override;

  // The framework's handling first; then a command of the station is
  // dispatched and cleared.
  void HandleEvent(tv::Event& event) override;
  // The framework's idle work, the time, the date, and the countdown of the
  // waiting dialog while it runs.
  void Idle() override;
  void OutOfMemory() override;

  static std::unique_ptr<tv::MenuBar> InitMenuBar(tv::Rect extent);
  static std::unique_ptr<tv::StatusLine> InitStatusLine(tv::Rect extent);

  Station& station() { return station_; }
  Schedule& schedule() { return schedule_; }

  TimeView* time_view = nullptr;
  DateView* date_view = nullptr;
  // Set only while Wait images runs its waiting dialog.
  WaitDialog* wait_dialog = nullptr;
  // What stands behind COM1 and COM2 for the receiver commands.
  receiver::StationWiring wiring;
  // The receiver's auto choice and the clocks it settled per wiring (read at
  // start, written at exit, and whenever a new clock is settled).
  AutoMemory auto_memory;
  // False when another station holds the station directory: this one
  // writes none of its files.
  bool owns_settings = true;
  // What a picture command that a stop ended has to say (its result, the
  // picture it saved), for the terminal once the station has given it back.
  std::string stop_note;

 private:
  Station& station_;
  Schedule& schedule_;
};

}  // namespace orvex
