// The unattended station's look at a reception while it runs: the log's
// lines for its stages (start tone heard, receiving, fade, signal back),
// the time the transmission began, the signal's quality, the end of a
// picture whose signal has been gone for longer than a fade lasts, and the
// web view's state and rows of the picture under way.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/station/reception_watch.h"
#include "app/watch/signal_quality.h"
#include "archive/utc_time.h"
#include "platform/vga/vga_card.h"
#include "settings/rgb_palette.h"
#include "web/reception_publisher.h"

namespace orvex::watch {

// The stop tone every HF station sends. At 60 lpm the receiver samples the
// frequency too seldom to hear it and listens for 200 Hz instead; the
// watch hears it from the edges, once it has lasted this long (a station
// sends it for 5 s).
inline constexpr double kStandardStopToneHz = 450;
inline constexpr pc::MachineTime kStopToneHeld = 3 * pc::kNanosPerSecond;

// A fade of up to this long leaves the picture whole; a signal gone for
// longer ends it ("signal lost").
inline constexpr pc::MachineTime kLongestFade = 30 * pc::kNanosPerSecond;

struct FollowerSetup {
  const vga::VgaCard* card = nullptr;            // the page the picture is drawn on
  web::ReceptionPublisher* publisher = nullptr;  // null without the web view
  std::function<void(const std::string&)> log;
  std::function<archive::UtcSeconds()> utc_now;  // the transmission's time now
  std::string label;
  // Waiting for a transmission ends here (machine time); kNever: never.
  pc::MachineTime give_up = pc::kNever;
};

class ReceptionFollower final : public ReceptionWatch {
 public:
  explicit ReceptionFollower(FollowerSetup setup) : setup_(std::move(setup)) {}

  void Begin(pc::MachineTime now) override;
  WatchVerdict Progress(const ReceptionProgress& progress) override;
  void End(pc::MachineTime now) override;

  // When the start tone (or, without one, the picture) was heard; the
  // time of Begin when neither was.
  archive::UtcSeconds heard_at() const { return heard_at_; }
  archive::UtcSeconds ended_at() const { return ended_at_; }
  // 0..1, negative when not measured.
  double quality() const { return quality_.quality(); }
  int fades() const { return fades_; }
  // Picture lines received: the time spent receiving at the line rate.
  int lines() const;
  void set_label(std::string label) { setup_.label = std::move(label); }

 private:
  void PublishRows(std::uint16_t rows);
  bool StopToneHeld(pc::MachineTime now);

  FollowerSetup setup_;
  SignalQuality quality_;
  DecodeStage stage_ = DecodeStage::kStarting;
  archive::UtcSeconds heard_at_{};
  archive::UtcSeconds ended_at_{};
  bool heard_ = false;
  pc::MachineTime quiet_since_ = pc::kNever;  // the fade under way began
  bool in_fade_ = false;
  int fades_ = 0;
  std::size_t published_rows_ = 0;
  pc::MachineTime receiving_since_ = pc::kNever;
  pc::MachineTime last_tick_ = 0;
  pc::MachineTime previous_now_ = 0;         // of the tick before
  pc::MachineTime tone_since_ = pc::kNever;  // the stop tone under way began
};

// The grey (0 black .. 255 white) a colour of the picture's palette shows:
// its brightness.
std::uint8_t PaletteGrey(const RgbPalette& palette, std::uint8_t colour);

// The `row`th row of the picture drawn on the page (page row ImageTop +
// row; from the bottom up, 799 - row) in greys of `palette`, read from the
// card's planes without touching its registers.
void PagePictureRow(const vga::VgaCard& card, const RgbPalette& palette, std::size_t row,
                    std::vector<std::uint8_t>& greys);

}  // namespace orvex::watch
