// The subcommands for scripts, cron jobs and SDR pipelines. Each takes the
// words after its name and returns the exit code: 0 success, 1 failure
// (with one line on standard error saying why), 2 bad usage.
#pragma once

#include <span>

#include "app/cli/subcommand_support.h"

namespace orvex {

extern const CommandInfo kDecodeCommand;
extern const CommandInfo kConvertCommand;
extern const CommandInfo kTransmitCommand;
extern const CommandInfo kCompareCommand;
extern const CommandInfo kShowCommand;
extern const CommandInfo kPrintCommand;
extern const CommandInfo kCaptureCommand;
extern const CommandInfo kCalibrateCommand;
extern const CommandInfo kFreeShowCommand;
extern const CommandInfo kServeCommand;
extern const CommandInfo kWatchCommand;

int RunDecode(std::span<char* const> args);
int RunConvert(std::span<char* const> args);
int RunTransmit(std::span<char* const> args);
int RunCompare(std::span<char* const> args);
int RunShow(std::span<char* const> args);
int RunPrint(std::span<char* const> args);
int RunCapture(std::span<char* const> args);
int RunCalibrate(std::span<char* const> args);
int RunFreeShow(std::span<char* const> args);
int RunServe(std::span<char* const> args);
int RunWatch(std::span<char* const> args);

}  // namespace orvex
