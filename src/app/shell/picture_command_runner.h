// How the shell runs a picture command: the entry point switches to graphics
// and is back in text mode when it returns; then the whole application is
// drawn again (graphics did not keep the text screen) and the result is
// reported by its command's table.
#pragma once

#include <cstdint>
#include <functional>

#include "capture/result_text.h"

namespace orvex {

class FaxApplication;

// The result's message in an error box with an OK button; nothing for 0.
void ReportResult(ResultTable table, std::uint16_t code);

// Runs `entry`, redraws, reports; returns the entry point's result.
std::uint16_t RunGraphicsCommand(FaxApplication& app, ResultTable table,
                                 const std::function<std::uint16_t()>& entry);
// The same with the source the wiring puts behind the receiver's port
// opened and connected for the command (a source that cannot be opened
// says why in an error box, and the port has nothing behind it).
std::uint16_t RunReceiverCommand(FaxApplication& app, ResultTable table,
                                 const std::function<std::uint16_t()>& entry);

}  // namespace orvex
