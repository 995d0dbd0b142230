// How the shell runs a picture command: the entry point switches to graphics
// and is back in text mode when it returns; then the whole application is
// drawn again (graphics did not keep the text screen) and the result is
// reported by its command's table.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "capture/result_text.h"
#include "files/files_state.h"

namespace orvex {

class FaxApplication;

// The result's message in an error box with an OK button, with the files
// and reasons behind a failure (ResultReport; ShowImageReport of
// `shown_file` for the show command); nothing for 0.
void ReportResult(ResultTable table, std::uint16_t code, std::string_view shown_file = {});
// The pictures of `saves` that were saved, and where, in an information
// box; nothing when none was.
void ReportSaved(const std::vector<PictureSave>& saves);
// A message box as wide and as tall as its lines want (up to the desktop),
// so that a file's whole name shows.
void ShowReport(std::string_view text, std::uint16_t options);

// Runs `entry`, redraws, reports the result and then the pictures saved
// (all but the schedule's capture, whose wait tells them once it ends);
// returns the entry point's result.
std::uint16_t RunGraphicsCommand(FaxApplication& app, ResultTable table,
                                 const std::function<std::uint16_t()>& entry,
                                 std::string_view shown_file = {});
// The same with the source the wiring puts behind the receiver's port
// opened and connected for the command (a source that cannot be opened
// says why in an error box, and the port has nothing behind it).
std::uint16_t RunReceiverCommand(FaxApplication& app, ResultTable table,
                                 const std::function<std::uint16_t()>& entry);

}  // namespace orvex
