// The receiver setting "auto" in a live capture: instead of waiting for the
// start tone and phasing the settings name, the capture listens to the
// transmission itself and settles what decode's auto settles from a
// recording (auto_receiver.h), from its own counted edges (live_survey.h):
//
//   listening   the start tone and the phasing lines are surveyed once a
//               second; Enter starts at once with what is known, Esc aborts
//   settling    once a dozen phasing lines have come (or the start tone
//               has ended and no phasing follows), the line rate, IOC,
//               phasing colour, black and white, stop tone, compression and
//               directions go into the settings, and the reception under
//               way is retuned to the line rate and the clock that makes
//               the phasing lines straight; the next line starts where a
//               phasing pulse starts
//   drawing     the rest of the phasing lines are the picture's first rows;
//               while they come the clock is measured again over all of
//               them and the reception follows it
//
// What it settled is shown on the key-menu line (until the capture menu
// takes it) and stays in the settings for the next capture. The clock
// measured on phasing is kept for the wiring (auto_memory.h); a
// transmission without phasing is received with the kept clock, and so is
// straight too. One LiveAuto serves any number of captures, one after
// another.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "capture/capture_run.h"
#include "decode/auto_memory.h"
#include "decode/live_survey.h"

namespace orvex {

class LiveAuto final : public LiveStart {
 public:
  // `memory` keeps the clocks, under `wiring_key` (ClockKey of the source
  // behind the receiver's port); `keep` is called whenever a new clock goes
  // into it, to write it.
  LiveAuto(AutoMemory& memory, std::string wiring_key, std::function<void()> keep = {});
  ~LiveAuto() override;
  LiveAuto(const LiveAuto&) = delete;
  LiveAuto& operator=(const LiveAuto&) = delete;

  std::uint8_t WaitForStart() override;
  void AfterLine() override;
  void Finished(std::uint8_t result_key) override;

  // What the last start settled, as its key-menu line says it ("Auto: 120
  // lpm, IOC 576, phasing white, 1498-2288 Hz, clock 1193203"), and in the
  // words of decode's options.
  const std::string& settled_text() const { return settled_text_; }
  const std::string& settled_words() const { return settled_words_; }

 private:
  static void Observe(void* self, std::uint16_t period);
  // Reads line after line until there is enough to settle on (0), Enter
  // (13) or Esc (27, also when the signal stops).
  std::uint8_t Listen();
  void Settle();
  void StartAtALine();
  void Refine();
  void StopSurveying();
  void ShowSettled();

  AutoMemory& memory_;
  std::string wiring_key_;
  std::function<void()> keep_;
  std::optional<LiveSurvey> survey_;
  std::uint64_t surveyed_at_ticks_ = 0;
  bool refining_ = false;
  bool clock_of_phasing_ = false;
  bool clock_kept_ = false;  // the clock came from the memory
  std::string settled_text_;
  std::string settled_words_;
};

}  // namespace orvex
