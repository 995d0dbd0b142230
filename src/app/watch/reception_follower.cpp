#include "app/watch/reception_follower.h"

#include <cmath>

#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex::watch {
namespace {

constexpr std::size_t kPageWidth = 640;
constexpr std::size_t kPageRowBytes = kPageWidth / 8;
constexpr std::uint8_t kGreyPerLevel = 17;  // 15 * 17 = 255

web::ReceptionState PublishedState(DecodeStage stage) {
  switch (stage) {
    case DecodeStage::kStarting:
    case DecodeStage::kStartTone:
      return web::ReceptionState::kStartTone;
    case DecodeStage::kPhasing:
      return web::ReceptionState::kPhasing;
    case DecodeStage::kReceiving:
      return web::ReceptionState::kReceiving;
  }
  return web::ReceptionState::kWaiting;
}

}  // namespace

void PagePictureRow(const vga::VgaCard& card, std::size_t row, std::vector<std::uint8_t>& greys) {
  greys.assign(kPageWidth, 0);
  const vga::DisplayMemory& memory = card.memory();
  const auto offset = static_cast<std::uint32_t>((ImageTop + row) * kPageRowBytes);
  for (std::size_t byte = 0; byte < kPageRowBytes; ++byte) {
    std::uint8_t planes[vga::kPlaneCount];
    for (int plane = 0; plane < vga::kPlaneCount; ++plane)
      planes[plane] = memory.PlaneByte(plane, offset + static_cast<std::uint32_t>(byte));
    for (int bit = 0; bit < 8; ++bit) {
      std::uint8_t level = 0;
      for (int plane = 0; plane < vga::kPlaneCount; ++plane)
        level |= static_cast<std::uint8_t>(((planes[plane] >> (7 - bit)) & 1) << plane);
      greys[byte * 8 + static_cast<std::size_t>(bit)] =
          static_cast<std::uint8_t>(level * kGreyPerLevel);
    }
  }
}

int ReceptionFollower::lines() const {
  if (receiving_since_ == pc::kNever) return 0;
  constexpr double kSecondsPerMinute = 60;
  const double seconds =
      static_cast<double>(last_tick_ - receiving_since_) / static_cast<double>(pc::kNanosPerSecond);
  return static_cast<int>(
      std::lround(seconds * TheReceiverParams.LinesPerMinute / kSecondsPerMinute));
}

void ReceptionFollower::Begin(pc::MachineTime /*now*/) {
  stage_ = DecodeStage::kStarting;
  receiving_since_ = pc::kNever;
  last_tick_ = 0;
  heard_ = false;
  in_fade_ = false;
  quiet_since_ = pc::kNever;
  fades_ = 0;
  published_rows_ = 0;
  heard_at_ = setup_.utc_now();
  quality_.Listen(TheReceiverParams.BlackFrequency, TheReceiverParams.WhiteFrequency);
  if (setup_.publisher) setup_.publisher->SetState(web::ReceptionState::kStartTone);
}

bool ReceptionFollower::Progress(const ReceptionProgress& progress) {
  const bool receiving = progress.stage == DecodeStage::kReceiving;
  if (progress.stage != stage_) {
    if (!heard_ && progress.stage >= DecodeStage::kPhasing) {
      heard_ = true;
      heard_at_ = setup_.utc_now();
    }
    if (progress.stage == DecodeStage::kPhasing) setup_.log("start tone heard");
    if (receiving) {
      receiving_since_ = progress.now;
      setup_.log("receiving: " + std::to_string(TheReceiverParams.LinesPerMinute) + " lpm");
      if (setup_.publisher) setup_.publisher->BeginPicture(kPageWidth, setup_.label);
    } else if (setup_.publisher) {
      setup_.publisher->SetState(PublishedState(progress.stage));
    }
    stage_ = progress.stage;
  }
  const bool signal = quality_.Slice(receiving);
  if (!receiving) return progress.now >= setup_.give_up;
  last_tick_ = progress.now;
  PublishRows(progress.lines);
  if (signal) {
    if (in_fade_) setup_.log("signal back after a fade");
    in_fade_ = false;
    quiet_since_ = pc::kNever;
    return false;
  }
  if (quiet_since_ == pc::kNever) quiet_since_ = progress.now;
  // A slice or two without the signal is noise; a second of it a fade.
  constexpr pc::MachineTime kFadeBegins = pc::kNanosPerSecond;
  if (!in_fade_ && progress.now - quiet_since_ >= kFadeBegins) {
    in_fade_ = true;
    ++fades_;
    setup_.log("fade: no signal at row " + std::to_string(progress.lines));
  }
  if (progress.now - quiet_since_ > kLongestFade) {
    setup_.log("signal lost at row " + std::to_string(progress.lines));
    return true;
  }
  return false;
}

void ReceptionFollower::End(pc::MachineTime /*now*/) {
  quality_.Leave();
  ended_at_ = setup_.utc_now();
}

void ReceptionFollower::PublishRows(std::uint16_t rows) {
  if (!setup_.publisher || !setup_.card) return;
  std::vector<std::uint8_t> greys;
  const std::size_t picture_rows = rows;
  for (; published_rows_ < picture_rows; ++published_rows_) {
    PagePictureRow(*setup_.card, published_rows_, greys);
    setup_.publisher->PutRow(published_rows_, greys);
  }
  setup_.publisher->SetLine(static_cast<int>(picture_rows));
}

}  // namespace orvex::watch
