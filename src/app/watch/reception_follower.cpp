/*
 * Follows one reception from Begin through repeated Progress calls to End, and turns stages,
 * signal quality and time into log lines, a verdict and rows for the web view. Each Progress call
 * handles a change of stage first, then measures the slice, publishes rows and looks for the stop
 * tone before it judges a fade. The rows are read back from the card's display memory, so they
 * show what was drawn there.
 */
#include "app/watch/reception_follower.h"

#include <algorithm>
#include <cmath>

#include "app/station/indexed_picture.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex::watch {
namespace {

constexpr std::size_t kPageWidth = 640;
constexpr std::size_t kPageRowBytes = kPageWidth / 8;
constexpr std::size_t kPageRows = 800;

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

// The weights add up to 1, so equal components keep their value. Bytes 255, 0, 0 give 76.245,
// which rounds to 76.
std::uint8_t PaletteGrey(const RgbPalette& palette, std::uint8_t colour) {
  const RgbEntry& entry = palette[colour % kPaletteColours];
  constexpr double kRed = 0.299;
  constexpr double kGreen = 0.587;
  constexpr double kBlue = 0.114;
  return static_cast<std::uint8_t>(std::lround(kRed * DacToByte(entry.red) +
                                               kGreen * DacToByte(entry.green) +
                                               kBlue * DacToByte(entry.blue)));
}

// Greys always ends up 640 long, one entry per pixel. From the bottom up, row 0 is page row 799,
// and the clamp keeps a row past the page from wrapping below zero.
void PagePictureRow(const vga::VgaCard& card, const RgbPalette& palette, std::size_t row,
                    std::vector<std::uint8_t>& greys) {
  greys.assign(kPageWidth, 0);
  const vga::DisplayMemory& memory = card.memory();
  // A capture from the bottom up draws its lines upwards from the page's
  // last row.
  const std::size_t page_row =
      TheReceiverParams.DownToUp ? kPageRows - 1 - std::min(row, kPageRows - 1u) : ImageTop + row;
  const auto offset = static_cast<std::uint32_t>(page_row * kPageRowBytes);
  for (std::size_t byte = 0; byte < kPageRowBytes; ++byte) {
    std::uint8_t planes[vga::kPlaneCount];
    for (int plane = 0; plane < vga::kPlaneCount; ++plane)
      planes[plane] = memory.PlaneByte(plane, offset + static_cast<std::uint32_t>(byte));
    // Bit 7 is the leftmost pixel, and each plane gives one bit of its colour number. A pixel set
    // in planes 0 and 2 only has level 1 + 4 = 5.
    for (int bit = 0; bit < 8; ++bit) {
      std::uint8_t level = 0;
      for (int plane = 0; plane < vga::kPlaneCount; ++plane)
        level |= static_cast<std::uint8_t>(((planes[plane] >> (7 - bit)) & 1) << plane);
      greys[byte * 8 + static_cast<std::size_t>(bit)] = PaletteGrey(palette, level);
    }
  }
}

// Counts by the clock and not by rows drawn: 90 s at 120 lpm give 180 lines. The count stands
// still after the last receiving pass.
int ReceptionFollower::lines() const {
  if (receiving_since_ == pc::kNever) return 0;
  constexpr double kSecondsPerMinute = 60;
  const double seconds =
      static_cast<double>(last_tick_ - receiving_since_) / static_cast<double>(pc::kNanosPerSecond);
  return static_cast<int>(
      std::lround(seconds * TheReceiverParams.LinesPerMinute / kSecondsPerMinute));
}

void ReceptionFollower::Begin(pc::MachineTime now) {
  stage_ = DecodeStage::kStarting;
  previous_now_ = now;
  tone_since_ = pc::kNever;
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

WatchVerdict ReceptionFollower::Progress(const ReceptionProgress& progress) {
  const bool receiving = progress.stage == DecodeStage::kReceiving;
  if (progress.stage != stage_) {
    // Only the first stage at or past phasing sets the time heard, so the later change to
    // receiving doesn't move it.
    if (!heard_ && progress.stage >= DecodeStage::kPhasing) {
      heard_ = true;
      heard_at_ = setup_.utc_now();
    }
    if (progress.stage == DecodeStage::kPhasing) setup_.log("start tone heard");
    if (receiving) {
      receiving_since_ = progress.now;
      // A live start settles the receiver as the transmission begins.
      quality_.SetBand(TheReceiverParams.BlackFrequency, TheReceiverParams.WhiteFrequency);
      setup_.log("receiving: " + std::to_string(TheReceiverParams.LinesPerMinute) + " lpm");
      if (setup_.publisher) setup_.publisher->BeginPicture(kPageWidth, setup_.label);
    } else if (setup_.publisher) {
      setup_.publisher->SetState(PublishedState(progress.stage));
    }
    stage_ = progress.stage;
  }
  // The quality is fed on every pass, also while waiting, and is told whether a picture is under
  // way.
  const bool signal = quality_.Slice(receiving);
  if (!receiving) {
    // Kept up to date while waiting too, so that the first slice given to the stop tone check
    // spans one pass and not the whole wait.
    previous_now_ = progress.now;
    // Nothing heard by the time the wait gives up.
    return progress.now >= setup_.give_up ? WatchVerdict::kSignalLost : WatchVerdict::kGoOn;
  }
  last_tick_ = progress.now;
  PublishRows(progress.lines);
  if (StopToneHeld(progress.now)) {
    setup_.log("stop tone heard at row " + std::to_string(progress.lines));
    return WatchVerdict::kStopTone;
  }
  // One slice with signal ends the quiet time completely, so the limit applies to an unbroken
  // silence and not to the sum of several.
  if (signal) {
    if (in_fade_) setup_.log("signal back after a fade");
    in_fade_ = false;
    quiet_since_ = pc::kNever;
    return WatchVerdict::kGoOn;
  }
  if (quiet_since_ == pc::kNever) quiet_since_ = progress.now;
  // A slice or two without the signal is noise; a second of it a fade.
  constexpr pc::MachineTime kFadeBegins = pc::kNanosPerSecond;
  // The flag lets a fade be counted and logged once. With the signal gone from 10 s, the fade is
  // noted at 11 s and the picture ends on the first pass after 40 s.
  if (!in_fade_ && progress.now - quiet_since_ >= kFadeBegins) {
    in_fade_ = true;
    ++fades_;
    setup_.log("fade: no signal at row " + std::to_string(progress.lines));
  }
  if (progress.now - quiet_since_ > kLongestFade) {
    setup_.log("signal lost at row " + std::to_string(progress.lines));
    return WatchVerdict::kSignalLost;
  }
  return WatchVerdict::kGoOn;
}

bool ReceptionFollower::StopToneHeld(pc::MachineTime now) {
  const double seconds =
      static_cast<double>(now - previous_now_) / static_cast<double>(pc::kNanosPerSecond);
  // Moved on before the early returns, so each slice covers just the time since the last pass.
  previous_now_ = now;
  // Where the receiver listens for 450 Hz (or for none) it ends the picture
  // itself, as the station always has.
  const std::uint16_t listened = TheReceiverParams.StopToneHz;
  if (listened == 0 || listened == kStandardStopToneHz) return false;
  if (!quality_.ToneSlice(kStandardStopToneHz, seconds)) {
    tone_since_ = pc::kNever;
    return false;
  }
  // The tone must hold without a gap, since one slice without it clears the start. The time runs
  // from the pass that first heard it.
  if (tone_since_ == pc::kNever) tone_since_ = now;
  return now - tone_since_ >= kStopToneHeld;
}

// Rows drawn since the last Progress call are still published here, but only if a picture had
// begun.
void ReceptionFollower::End(pc::MachineTime /*now*/) {
  quality_.Leave();
  if (stage_ == DecodeStage::kReceiving) PublishRows(ImageLines);
  ended_at_ = setup_.utc_now();
}

void ReceptionFollower::PublishRows(std::uint16_t rows) {
  if (!setup_.publisher || !setup_.card) return;
  std::vector<std::uint8_t> greys;
  // The rows before the last are whole; the last is being drawn (and may
  // take a line blended into it), so it is shown again every time.
  const std::size_t whole = rows > 0 ? rows - 1u : 0u;
  // With 5 rows, rows 0 to 3 go out once and row 4 is sent as the unfinished one. When row 5
  // begins, this loop sends row 4 a last time, now whole.
  for (; published_rows_ < whole; ++published_rows_) {
    PagePictureRow(*setup_.card, CurrentPalette, published_rows_, greys);
    setup_.publisher->PutRow(published_rows_, greys);
  }
  if (rows > 0) {
    PagePictureRow(*setup_.card, CurrentPalette, whole, greys);
    setup_.publisher->PutRow(whole, greys);
  }
  setup_.publisher->SetLine(lines());
}

}  // namespace orvex::watch
