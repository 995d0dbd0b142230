// What orvex capture, calibrate and free-show share: the station's
// receiver commands, run as the shell runs them (the same entry points, the
// same messages), on the host clock, in a window when there is a display to
// open one on and with the terminal's keys otherwise.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/cli/subcommand_support.h"
#include "capture/result_text.h"
#include "platform/display/station_display.h"
#include "platform/receiver/wiring/station_wiring.h"
#include "platform/vga/card_kind.h"

namespace orvex {

struct StationRequest {
  receiver::StationWiring wiring;
  // --preset: "auto" (the receiver settles itself), "station" (the settings
  // as they are), or one of the receiver dialog's; empty: the station's own
  // choice (auto when its receiver dialog chose Auto).
  std::string preset;
  vga::CardKind card = vga::CardKind::kVga;
  display::DisplayChoice graphics{};
  // False when another station holds the station directory: this one
  // leaves the settings file alone.
  bool owns_settings = true;
};

// The picture command to run once the station stands: one of the entry
// points of capture/receiver_commands.h, or a step around one.
using EntryPoint = std::uint16_t (*)(const StationRequest& request);

// Parses the station's options (--com1, --com2, --display, --graphics,
// --preset, --help) and the wiring, takes the station directory's lock (a second
// station is told, and does not own the settings), builds the station,
// wires the receiver's port and runs `entry`, with the stop signals ending
// it as Esc does (keeping a picture being received); reports a result other
// than 0 in the words of `table`. Returns the exit code.
int RunStationCommand(const CommandInfo& command, std::span<char* const> args, EntryPoint entry,
                      ResultTable table);

}  // namespace orvex
