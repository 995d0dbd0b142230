/*
 * Follows a capture from a periodic event on the machine's clock, reports its progress and
 * requests a stop when the output has lost its reader. The constructor registers the monitor and
 * the destructor removes it, so the machine must outlive it. On each tick RunEvent updates the
 * stage, polls the watched output and calls Show, which decides whether there is anything new to
 * print. Finish takes a last look once the capture is over.
 */
#include "decode/decode_monitor.h"

#include <poll.h>

#include <cmath>

#include "capture/capture_run.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kTenths = 10;
constexpr double kSecondsPerMinute = 60;
constexpr int kBarCells = 20;

// Minutes are not carried into hours: 3725 s gives 62:05. Fractions of a second are dropped.
std::string Clock(double seconds) {
  const auto whole = static_cast<long>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

const char* StageText(DecodeStage stage) {
  switch (stage) {
    case DecodeStage::kStarting:
      return "starting";
    case DecodeStage::kStartTone:
      return "waiting for the start tone";
    case DecodeStage::kPhasing:
      return "waiting for phasing";
    case DecodeStage::kReceiving:
      return "receiving";
  }
  return "";
}

DecodeStage ObserveStage(DecodeStage reached) {
  DecodeStage now = DecodeStage::kStartTone;
  switch (CurrentCaptureStage()) {
    case CaptureStage::kPhasing:
      now = DecodeStage::kPhasing;
      break;
    case CaptureStage::kReceiving:
    case CaptureStage::kPanMenu:
      now = DecodeStage::kReceiving;
      break;
    case CaptureStage::kNone:
    case CaptureStage::kStartTone:
      break;
  }
  // Relies on the stages being declared in the order they are reached. The result never falls
  // back: once receiving, a capture that reports kNone still counts as receiving.
  return now > reached ? now : reached;
}

DecodeMonitor::DecodeMonitor(pc::Machine& machine, const DecodeInput& input, ProgressStyle style,
                             std::FILE* out, console::Console& console)
    : machine_(machine),
      input_(input),
      style_(style),
      out_(out),
      console_(console),
      start_(machine.Now()),
      next_tick_(machine.Now() + kTick) {
  // Registered last, when the first tick time is already set for the machine to ask for.
  machine_.AddEventSource(this);
}

DecodeMonitor::~DecodeMonitor() {
  machine_.RemoveEventSource(this);
}

double DecodeMonitor::InputSeconds() const {
  // A recording of which nothing has been taken yet, or a source that does not count its samples,
  // is timed by the machine's clock since the start.
  if (input_.live() || input_.ConsumedSeconds() == 0)
    return static_cast<double>(machine_.Now() - start_) / pc::kNanosPerSecond;
  return input_.ConsumedSeconds();
}

void DecodeMonitor::RunEvent() {
  // Counted from the previous due time and not from now, so a late tick does not shift the ones
  // after it.
  next_tick_ += kTick;
  stage_ = ObserveStage(stage_);
  if (watched_fd_ >= 0 && !output_closed_) {
    // A pipe whose reader has gone reports an error to poll on its
    // writing end.
    pollfd entry{watched_fd_, 0, 0};
    // Errors and hang-ups are reported even with no events asked for, and the zero timeout keeps
    // the tick from waiting. output_closed_ limits the request to one.
    if (poll(&entry, 1, 0) > 0 && (entry.revents & (POLLERR | POLLHUP)) != 0) {
      output_closed_ = true;
      stop_->Request();
    }
  }
  Show(false);
}

void DecodeMonitor::WatchOutput(int fd, stop::StopToken& stop) {
  // Set together with stop_, so a valid descriptor implies a token. The token must live as long as
  // ticks can come.
  watched_fd_ = fd;
  stop_ = &stop;
}

std::string DecodeMonitor::StatusText() const {
  std::string text = StageText(stage_);
  if (stage_ == DecodeStage::kReceiving) text += ", line " + std::to_string(ImageLines);
  return text;
}

void DecodeMonitor::Show(bool force) {
  if (style_ == ProgressStyle::kQuiet) return;
  const double seconds = InputSeconds();
  const double total = input_.total_s();
  const double share = total > 0 ? std::min(seconds / total, 1.0) : 0;
  if (style_ == ProgressStyle::kLines) {
    const int tenth = static_cast<int>(share * kTenths);
    const bool new_stage = stage_ != shown_stage_;
    const bool new_tenth = total > 0 && tenth > shown_tenth_;
    const bool new_minute = total <= 0 && seconds >= shown_minute_ + kSecondsPerMinute;
    if (!force && !new_stage && !new_tenth && !new_minute) return;
    shown_stage_ = stage_;
    shown_tenth_ = tenth;
    // Rounded down to the full minute: a report at 125 s stores 120, so the next is due at 180 and
    // not at 185.
    if (new_minute) shown_minute_ = std::floor(seconds / kSecondsPerMinute) * kSecondsPerMinute;
    std::string line = "orvex decode: " + StatusText() + "; input " + Clock(seconds);
    if (total > 0) line += " of " + Clock(total) + " (" + std::to_string(tenth * kTenths) + "%)";
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // The machine's clock can run faster than real time on a recording, so redraws are limited by
  // the host's clock. A new stage is drawn at once.
  if (!force && bar_drawn_ && stage_ == shown_stage_ && now - last_draw_ < kRedrawInterval) return;
  last_draw_ = now;
  shown_stage_ = stage_;
  bar_drawn_ = true;
  std::string line = StatusText() + "  ";
  if (total > 0) {
    // A share of 0.48 fills 9 of the 20 cells and leaves 11 dots.
    const int filled = static_cast<int>(share * kBarCells);
    line += "[" + std::string(static_cast<std::size_t>(filled), '#') +
            std::string(static_cast<std::size_t>(kBarCells - filled), '.') + "] " +
            std::to_string(static_cast<int>(share * 100)) + "%  " + Clock(seconds) + " / " +
            Clock(total);
  } else {
    line += Clock(seconds);
  }
  console_.ShowProgress(line);
}

DecodeStage DecodeMonitor::Finish() {
  stage_ = ObserveStage(stage_);
  if (style_ == ProgressStyle::kBar && bar_drawn_) {
    // Forced past the redraw limit, so the bar ends on the final state.
    Show(true);
    console_.EndProgress();
  }
  return stage_;
}

}  // namespace orvex
