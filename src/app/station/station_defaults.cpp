/*
 * Chooses the receiver settings a station starts with from what is wired to COM1, and words that
 * choice for a first run. The wiring is reduced to one of two signals, the DOS station's or HF
 * fax, and both the settings and the text follow from that same decision, so they agree on which
 * case applies.
 */
#include "app/station/station_defaults.h"

#include "decode/receiver_presets.h"
#include "decode/straight_clock.h"

namespace orvex {
namespace {

constexpr std::uint16_t kHfBlackHz = 1500;
constexpr std::uint16_t kHfWhiteHz = 2300;
constexpr std::uint16_t kStopTone450 = 1;  // the stop tone group's "450 Hz"
constexpr std::uint16_t kHfLinesPerMinute = 120;
constexpr double kSecondsPerMinute = 60;

std::string SourceWords(const receiver::SourceSpec& spec) {
  switch (spec.kind) {
    case receiver::SourceKind::kNone:
      return "nothing";
    case receiver::SourceKind::kTransmitter:
      return "the test transmitter";
    case receiver::SourceKind::kSoundCard:
      return "the sound card";
    case receiver::SourceKind::kAudioFile:
    case receiver::SourceKind::kRawPcm:
      return "a recording";
    case receiver::SourceKind::kSerial:
      return "a serial port";
  }
  return "nothing";
}

}  // namespace

// Only COM1 counts; COM2 is not looked at. The test transmitter, the sound card and recordings are
// taken as HF fax unless their interface is AM.
WiredSignal WiredSignalOf(const receiver::StationWiring& wiring) {
  const receiver::SourceSpec& com1 = wiring.com1;
  if (com1.kind == receiver::SourceKind::kNone || com1.kind == receiver::SourceKind::kSerial)
    return WiredSignal::kDosStation;
  // Without an interface named, an audio source goes through the station's
  // HF fax interface.
  return com1.interface == receiver::InterfaceKind::kAm ? WiredSignal::kDosStation
                                                        : WiredSignal::kHfFax;
}

SettingsRecord DefaultSettingsFor(WiredSignal signal) {
  SettingsRecord settings = DefaultSettings();
  if (signal == WiredSignal::kDosStation) return settings;
  // The preset goes on first, because the assignments after it override some of its values. Its
  // name must exist among the receiver presets, as the result is dereferenced directly.
  ApplyReceiverPreset(*FindReceiverPreset("fax120"), settings);
  settings.StopToneIndex = kStopTone450;
  settings.BlackFrequency = kHfBlackHz;
  settings.WhiteFrequency = kHfWhiteHz;
  // At 120 lines a minute a line lasts 60 / 120 = 0.5 seconds. When StraightClock gives no value,
  // the clock set so far stays.
  if (const std::optional<std::int32_t> clock =
          StraightClock(kSecondsPerMinute / kHfLinesPerMinute, kHfLinesPerMinute))
    settings.InternalClock = *clock;
  return settings;
}

SettingsRecord DefaultSettingsFor(const receiver::StationWiring& wiring) {
  return DefaultSettingsFor(WiredSignalOf(wiring));
}

// The directory is joined to the file name as it stands, so it must end with its separator. The
// last argument is the subject of "changes it" and has to read as one.
std::string FirstRunText(const receiver::StationWiring& wiring, const std::string& dir,
                         const std::string& change_where) {
  const std::string behind = "COM1 is " + SourceWords(wiring.com1);
  // The figures are written out in the text, not taken from the settings, so a change to the
  // constants above or to DefaultSettings has to be repeated here.
  const std::string assumed =
      WiredSignalOf(wiring) == WiredSignal::kHfFax
          ? behind +
                " (HF fax audio), so the receiver takes HF fax: 120 lpm, black 1500 Hz, "
                "white 2300 Hz, white phasing, upright"
          : behind +
                ", so the receiver takes the DOS station's settings: 240 lpm, black 1000 "
                "Hz, white 5000 Hz (the satellite interface), black phasing, drawn from the "
                "bottom right";
  return "no settings yet (" + dir + "ORVEX.CNF): " + assumed + "; " + change_where + " changes it";
}

}  // namespace orvex
