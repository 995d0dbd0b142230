#include "app/cli/timing_log.h"

#include <cstdlib>

#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

constexpr std::uint32_t kLinesKept = 1 << 16;
constexpr double kNanosPerMs = 1e6;

}  // namespace

TimingLog::TimingLog(pc::Machine& machine) : machine_(machine) {
  const char* path = std::getenv("ORVEX_TIMING_LOG");
  if (path == nullptr || *path == '\0') return;
  file_ = std::fopen(path, "w");
  if (file_ == nullptr) return;
  std::fputs("line,stored_ms,drawn_ms\n", file_);
  std::fflush(file_);
  stored_at_ = std::make_unique<pc::MachineTime[]>(kLinesKept);
  machine_.SetEventObserver([this] { OnEvent(); });
  hook_ = machine_.AddIdleHook([this] { OnIdle(); });
}

TimingLog::~TimingLog() {
  if (file_ == nullptr) return;
  machine_.SetEventObserver({});
  machine_.RemoveIdleHook(hook_);
  std::fclose(file_);
}

void TimingLog::StartAgainIfNewReception() {
  if (SamplesRead < last_samples_read_) stored_lines_ = drawn_lines_ = 0;
  last_samples_read_ = SamplesRead;
}

// After every event: an edge that completed a line is that line's end.
void TimingLog::OnEvent() {
  StartAgainIfNewReception();
  const std::uint32_t stored = (SamplesRead + TheSampleRing.count) / PixelsPerLine;
  for (; stored_lines_ < stored && stored_lines_ < kLinesKept; ++stored_lines_)
    stored_at_[stored_lines_] = machine_.Now();
}

void TimingLog::OnIdle() {
  StartAgainIfNewReception();
  // Machine time runs behind the host's while a live source is connected;
  // the edges' times are the host's own.
  const pc::MachineTime now = machine_.Now() + machine_.host_lag();
  // A line's last pixel is drawn once the sample after it has been read.
  const std::uint32_t drawn = SamplesRead > 0 ? (SamplesRead - 1) / PixelsPerLine : 0;
  bool wrote = false;
  for (; drawn_lines_ < drawn && drawn_lines_ < stored_lines_; ++drawn_lines_) {
    if (ImageLines == 0) continue;  // a wait, not a picture line
    std::fprintf(file_, "%u,%.3f,%.3f\n", drawn_lines_,
                 static_cast<double>(stored_at_[drawn_lines_]) / kNanosPerMs,
                 static_cast<double>(now) / kNanosPerMs);
    wrote = true;
  }
  if (wrote) std::fflush(file_);
}

}  // namespace orvex
