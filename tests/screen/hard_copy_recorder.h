// A stand-in for the printer's hard copy: installed in the screen's hook, it
// writes down every call and what the page held at the time, and reports a
// working printer.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "screen/hard_copy_hook.h"

namespace orvex::test {

struct HardCopyCall {
  std::uint16_t first_row = 0;
  std::uint16_t lines = 0;
  bool dither = false;
  bool invert_print = false;
  bool operator==(const HardCopyCall&) const = default;
};

class HardCopyRecorder {
 public:
  HardCopyRecorder() { InstallHardCopy({&Record, this}); }
  ~HardCopyRecorder() { InstallHardCopy({}); }
  HardCopyRecorder(const HardCopyRecorder&) = delete;
  HardCopyRecorder& operator=(const HardCopyRecorder&) = delete;

  // `on_call` runs inside each call (to look at the page as it is printed).
  void OnCall(std::function<void()> on_call) { on_call_ = std::move(on_call); }
  const std::vector<HardCopyCall>& calls() const { return calls_; }

 private:
  static bool Record(void* context, std::uint16_t first_row, std::uint16_t lines, bool dither,
                     bool invert_print) {
    auto& recorder = *static_cast<HardCopyRecorder*>(context);
    recorder.calls_.push_back({first_row, lines, dither, invert_print});
    if (recorder.on_call_) recorder.on_call_();
    return false;
  }

  std::vector<HardCopyCall> calls_;
  std::function<void()> on_call_;
};

}  // namespace orvex::test
