/*
 * Works out the brightness of one word from its position alone, with no stored state. AptWordValue
 * reduces the word to a place within its channel, then asks the sync, picture or telemetry helper
 * for the value. The channels differ in sync pattern and space level, while picture and wedge are
 * the same in both.
 */
#include "platform/receiver/transmitter/apt_line.h"

#include <algorithm>

#include "platform/receiver/transmitter/fax_picture.h"

namespace orvex::receiver {
namespace {

constexpr std::size_t kChannelWords = kAptWordsPerLine / 2;
constexpr std::size_t kSyncWords = 39;
constexpr std::size_t kSpaceWords = 47;
constexpr std::size_t kPictureWords = 909;
constexpr std::size_t kPictureStart = kSyncWords + kSpaceWords;
constexpr std::size_t kTelemetryStart = kPictureStart + kPictureWords;
// Both sync bursts begin with four black words and end black.
constexpr std::size_t kSyncLead = 4;
constexpr std::size_t kSyncCycles = 7;
constexpr std::size_t kSyncAPeriod = 4;  // 4160 words / 1040 Hz
constexpr std::size_t kSyncAWhite = 2;
constexpr std::size_t kSyncBPeriod = 5;  // 4160 words / 832 Hz
constexpr std::size_t kSyncBWhite = 3;
constexpr std::size_t kLinesPerWedge = 8;
constexpr std::size_t kWedges = 16;
constexpr std::size_t kGreyScaleWedges = 8;
constexpr std::size_t kBlackWedge = kGreyScaleWedges;
constexpr double kMidGrey = 0.5;

// Words outside the seven cycles are black: sync A cycles over words 4..31 and rests until 38,
// while sync B's cycles fill 4..38.
double SyncValue(std::size_t word, std::size_t period, std::size_t white) {
  if (word < kSyncLead || word >= kSyncLead + kSyncCycles * period) return 0;
  return (word - kSyncLead) % period < white ? 1 : 0;
}

double WedgeValue(std::size_t line) {
  const std::size_t wedge = line / kLinesPerWedge % kWedges;
  if (wedge < kGreyScaleWedges) return static_cast<double>(wedge + 1) / kGreyScaleWedges;
  return wedge == kBlackWedge ? 0 : kMidGrey;
}

double PictureValue(std::span<const std::uint8_t> row, std::size_t word) {
  if (row.empty()) return 0;
  // Multiplying before dividing keeps the fraction: with 640 columns, word 454 reads column 319.
  const std::size_t column = std::min(word * row.size() / kPictureWords, row.size() - 1);
  return static_cast<double>(row[column]) / kWhiteLevel;
}

}  // namespace

double AptWordValue(std::span<const std::uint8_t> row, std::size_t line, std::size_t word) {
  const bool channel_b = word >= kChannelWords;
  const std::size_t in_channel = word % kChannelWords;
  if (in_channel < kSyncWords)
    return channel_b ? SyncValue(in_channel, kSyncBPeriod, kSyncBWhite)
                     : SyncValue(in_channel, kSyncAPeriod, kSyncAWhite);
  if (in_channel < kPictureStart) return channel_b ? 1 : 0;
  if (in_channel < kTelemetryStart) return PictureValue(row, in_channel - kPictureStart);
  return WedgeValue(line);
}

}  // namespace orvex::receiver
