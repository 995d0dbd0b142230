// The off-air recording of Northwood (GYA, 4608.1 kHz, 120 lines a minute,
// 7119 Hz) received on a headless station through the audio path the
// station uses for a file: the audio file source with the station's
// band-pass in front of the squarer, COM1's DSR line, the edge interrupt and
// the capture run, all on virtual time. The capture and the command-line
// tests receive it the same way, so they can compare what they got.
//
// The recording stops in the middle of the chart (no stop tone); its end
// ends the run and keeps what was received.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/receiver/dsp/receiver_interface.h"
#include "support/headless_station.h"
#include "support/recordings.h"

namespace orvex::test {

inline constexpr char kOffAirRecordingName[] = "gya-4608khz-0748z.wav";

// Where the recording lies in the recordings folder (the test programs'
// ORVEX_RECORDINGS_DIR); "" when the folder has none (a user's clone).
inline std::string OffAirRecordingPath(const std::string& recordings_dir) {
  const std::string path = recordings_dir + "/" + kOffAirRecordingName;
  return std::filesystem::exists(path) ? path : "";
}

// For a test's SetUp or body: true when the folder has no recording, for the
// test to skip; a failure of the test when the build requires the
// recordings (recordings.h).
inline bool OffAirRecordingMissing(const std::string& recordings_dir) {
  return RecordingMissing(recordings_dir + "/" + kOffAirRecordingName);
}

// Black and white of this transmission as the receiver is set for it.
inline constexpr std::uint16_t kOffAirBlackHz = 1470;
inline constexpr std::uint16_t kOffAirWhiteHz = 2265;

// The FAX 120 preset's receiver choices (120 lines a minute, 3:4, one edge
// per cycle, left to right, top down, colour palette, start tone, 200 Hz
// stop tone, white phasing) and the given black and white, over the
// built-in defaults of everything else, as `orvex decode --preset fax120`
// sets them; then the receiver parameters derived.
void SetFax120Receiver(std::uint16_t black_hz, std::uint16_t white_hz);

struct OffAirReception {
  std::string error;  // the recording could not be opened
  std::uint8_t result = 0xFF;
  // The phasing wait began, which it does only after the start tone.
  bool start_tone_heard = false;
  // The phasing wait ended on a recognised line rather than after its 60.
  bool phasing_recognised = false;
  // Samples the phasing wait took before recognising (or giving up).
  std::uint32_t phasing_wait_samples = 0;
  double recording_s = 0;   // length of the recording
  double line_s = 0;        // a received line, on the machine's clock
  double draw_start_s = 0;  // recording time of the first drawn sample
  std::uint16_t image_lines = 0;
  // The rows the capture opened, ImageTop and down, colour levels 0..15.
  std::vector<std::vector<std::uint8_t>> rows;
};

// Receives the recording on `station` (whose screen image must be open)
// with the receiver set up by SetFax120Receiver, through the station's HF
// interface or the one named.
OffAirReception ReceiveOffAir(HeadlessStation& station, const std::string& path,
                              receiver::InterfaceKind interface = receiver::kHfFaxInterface);

// The page rows as a grey picture (level x 17).
display::Frame RowsFrame(const std::vector<std::vector<std::uint8_t>>& rows);

}  // namespace orvex::test
