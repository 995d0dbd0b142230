// Watching a decode from beside the capture: a tick on the machine's clock
// that sees which stage the capture has reached (listening for the start
// tone, for the phasing signal, receiving picture lines) and shows it with
// how much of the input is taken (as lines on `out`, or as the console's
// progress line). Progress that cannot be written (standard error closed) is
// dropped and the reception goes on. An output that carries the picture
// (standard output) and has lost its reader stops the run: nothing more can
// be delivered there.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "decode/decode_input.h"
#include "platform/console/console.h"
#include "platform/pc/event_source.h"
#include "platform/pc/machine.h"
#include "platform/stop/stop_token.h"

namespace orvex {

enum class DecodeStage : std::uint8_t { kStarting, kStartTone, kPhasing, kReceiving };

// The furthest stage the capture has reached, as it says (CurrentCaptureStage);
// the start tone at the least once the capture runs.
DecodeStage ObserveStage(DecodeStage reached);

// Lines for a log; the bar is the console's progress line, redrawn in place.
enum class ProgressStyle { kQuiet, kLines, kBar };

class DecodeMonitor final : public pc::EventSource {
 public:
  static constexpr pc::MachineTime kTick = 100 * pc::kNanosPerMilli;

  DecodeMonitor(pc::Machine& machine, const DecodeInput& input, ProgressStyle style, std::FILE* out,
                console::Console& console = console::TheConsole());
  ~DecodeMonitor() override;
  DecodeMonitor(const DecodeMonitor&) = delete;
  DecodeMonitor& operator=(const DecodeMonitor&) = delete;

  pc::MachineTime NextEventTime() const override { return next_tick_; }
  void RunEvent() override;

  // Asks for `stop` once `fd` (a pipe that carries the picture) has lost
  // its reader; looked at on every tick.
  void WatchOutput(int fd, stop::StopToken& stop);
  // Whether the watched output was found closed.
  bool output_closed() const { return output_closed_; }

  // After the capture: the last look at the stage; ends the bar's line.
  DecodeStage Finish();
  DecodeStage stage() const { return stage_; }

 private:
  double InputSeconds() const;
  void Show(bool force);
  std::string StatusText() const;

  pc::Machine& machine_;
  const DecodeInput& input_;
  ProgressStyle style_;
  std::FILE* out_;
  console::Console& console_;
  pc::MachineTime start_;
  pc::MachineTime next_tick_;
  DecodeStage stage_ = DecodeStage::kStarting;
  DecodeStage shown_stage_ = DecodeStage::kStarting;
  int shown_tenth_ = 0;  // lines style: tenths of the input reported
  double shown_minute_ = 0;
  std::chrono::steady_clock::time_point last_draw_{};
  bool bar_drawn_ = false;
  int watched_fd_ = -1;
  stop::StopToken* stop_ = nullptr;
  bool output_closed_ = false;
};

// "waiting for the start tone", "receiving" ...
const char* StageText(DecodeStage stage);

}  // namespace orvex
