#include "app/watch/watch_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>

#include "app/station/grey_png.h"
#include "app/station/output_file.h"
#include "app/watch/reception_follower.h"
#include "app/watch/recording_time.h"
#include "app/watch/watch_schedule.h"
#include "archive/archive_writer.h"
#include "archive/picture_names.h"
#include "capture/capture_run.h"
#include "decode/auto_memory.h"
#include "decode/full_resolution.h"
#include "decode/live_auto.h"
#include "platform/receiver/wiring/source_spec.h"
#include "platform/stop/stop_wait.h"
#include "settings/settings_state.h"

namespace orvex::watch {
namespace {

constexpr mode_t kArchiveMode = 0755;
// How long a wait between scheduled transmissions lasts at most before the
// schedule file is looked at again.
constexpr std::chrono::seconds kLongestIdle{60};

std::string_view ExtensionOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kGif:
      return ".gif";
    case PictureFormat::kFig:
      return ".fig";
    case PictureFormat::kTif:
      return ".tif";
    case PictureFormat::kPng:
      break;
  }
  return ".png";
}

// The archive exists (it is made when its parent is there) and can be
// written; the reason when not.
std::string CheckArchive(const std::string& dir) {
  if (::mkdir(dir.c_str(), kArchiveMode) != 0 && errno != EEXIST)
    return "the archive \"" + dir + "\" cannot be made: " + std::strerror(errno);
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return "the archive \"" + dir + "\" is not a directory";
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return "the archive \"" + dir + "\" cannot be written: " + std::strerror(errno);
  return {};
}

// A source's name for the record: a recording by its file name.
std::string SourceName(const std::string& input) {
  if (input == "-") return "standard input";
  const std::size_t slash = input.rfind('/');
  return slash == std::string::npos ? input : input.substr(slash + 1);
}

class Run {
 public:
  Run(Station& station, const WatchSetup& setup) : station_(station), setup_(setup) {}

  WatchResult Go();

 private:
  void Log(const std::string& line) const {
    if (setup_.log == nullptr) return;
    std::fprintf(setup_.log, "orvex watch: %s\n", line.c_str());
    std::fflush(setup_.log);
  }
  archive::UtcSeconds UtcNow() const;
  bool OpenInput();
  // One reception; false when the run is over. `entry` is the scheduled
  // transmission's, `give_up` the machine time to stop waiting for it.
  bool ReceiveOne(const ScheduleEntry* entry, pc::MachineTime give_up);
  void Save(const ReceptionReport& report, const ReceptionFollower& follower,
            const ScheduleEntry* entry);
  bool Scheduled();
  // Waits until `until` on the run's clock; false when stopped.
  bool IdleUntil(archive::UtcSeconds until);
  void ApplyOptions(const ScheduleEntry* entry);
  ReceiverFields GivenFields(const ScheduleEntry* entry) const;

  Station& station_;
  const WatchSetup& setup_;
  std::unique_ptr<Decoder> decoder_;
  bool recording_ = false;  // a file or a pipe, on virtual time
  RecordingStart origin_;
  pc::MachineTime machine_origin_ = 0;
  WatchResult result_;
  bool nothing_yet_logged_ = false;
  SettingsRecord base_settings_;
  AutoMemory auto_memory_;  // the clock kept per wiring, for a live input
  std::string wiring_key_;
};

archive::UtcSeconds Run::UtcNow() const {
  double seconds = 0;
  if (recording_ && decoder_) {
    seconds = decoder_->input().ConsumedSeconds();
  } else {
    seconds = static_cast<double>(station_.machine().Now() - machine_origin_) /
              static_cast<double>(pc::kNanosPerSecond);
  }
  return origin_.start + std::chrono::seconds(std::llround(std::floor(seconds)));
}

bool Run::OpenInput() {
  Status error;
  decoder_ = Decoder::Open(station_, setup_.decoder, error);
  if (!decoder_) {
    Log(error.text);
    return false;
  }
  return true;
}

ReceiverFields Run::GivenFields(const ScheduleEntry* entry) const {
  ReceiverFields given = setup_.decoder.given;
  if (entry) given |= GivenReceiverFields(entry->options);
  return given;
}

void Run::ApplyOptions(const ScheduleEntry* entry) {
  // The command line's options over the station's settings, then the
  // entry's; what neither gives is auto's.
  TheSettings = base_settings_;
  if (entry && !entry->options.empty()) (void)ApplyReceiverOptions(entry->options, TheSettings);
  DeriveReceiverParams();
  decoder_->set_given(GivenFields(entry));
}

std::string_view StopReasonText(DecodeEnd end) {
  return StopReason(end);
}

void Run::Save(const ReceptionReport& report, const ReceptionFollower& follower,
               const ScheduleEntry* entry) {
  const std::string label = entry && !entry->label.empty() ? entry->label : setup_.label;
  archive::Placement place;
  std::string error;
  const archive::UtcSeconds start = follower.heard_at();
  if (!archive::PlacePicture(setup_.archive_dir, start, label, ExtensionOf(setup_.format), place,
                             error)) {
    Log("error: " + error);
    return;
  }
  const std::string picture_path =
      archive::ArchivePath(setup_.archive_dir, place.day, place.picture);
  Status status;
  std::optional<PendingOutput> output =
      PendingOutput::Create(picture_path, UpperExtension(setup_.format), status);
  if (output) status = decoder_->Save(*output, setup_.format, setup_.decoder.shift);
  if (!output || !status) {
    Log("error: \"" + picture_path + "\": " + status.text);
    return;
  }
  archive::PictureRecord record;
  record.start = start;
  record.end = std::max(follower.ended_at(), start);
  record.lpm = TheReceiverParams.LinesPerMinute;
  record.ioc = entry && entry->ioc != 0 && report.start_tone_hz == 0
                   ? entry->ioc
                   : IocOfStartTone(report.start_tone_hz > 0 ? report.start_tone_hz
                                                             : TheReceiverParams.StartToneHz);
  record.black_hz = TheReceiverParams.BlackFrequency;
  record.white_hz = TheReceiverParams.WhiteFrequency;
  record.clock_hz = TheReceiverParams.ClockFrequency;
  record.lines = follower.lines();
  record.rows = report.lines;
  record.stop = std::string(StopReasonText(report.end));
  record.interface =
      std::string(receiver::InterfaceName(report.interface.value_or(setup_.decoder.interface)));
  record.source = SourceName(setup_.decoder.input);
  record.label = label;
  if (follower.quality() >= 0) {
    constexpr double kHundredths = 100;
    record.quality = std::round(follower.quality() * kHundredths) / kHundredths;
  }
  record.time_from = std::string(origin_.from);
  if (const FullResolution* full = decoder_->full(); full && full->lines() > 0) {
    const FullPicture picture = full->Picture();
    const std::string full_path = archive::ArchivePath(setup_.archive_dir, place.day, place.full);
    if (const Status written = WriteGreyPng(
            full_path,
            {.width = picture.width, .rows = picture.rows, .pixel_aspect = picture.PixelAspect()});
        written) {
      record.full = place.full;
    } else {
      Log("error: \"" + full_path + "\": " + written.text);
    }
  }
  if (!archive::WriteRecord(setup_.archive_dir, place, record, error)) {
    Log("error: " + error);
    return;
  }
  ++result_.pictures;
  const std::string saved = place.day + "/" + place.picture;
  if (setup_.publisher) setup_.publisher->Saved(saved);
  char quality[32] = "";
  if (record.quality) std::snprintf(quality, sizeof quality, ", quality %.2f", *record.quality);
  Log("saved " + saved + " (" + std::to_string(record.lpm) + " lpm, IOC " +
      std::to_string(record.ioc) + ", " + std::to_string(record.rows) + " rows, " + record.stop +
      quality + ")");
  const RetentionResult kept = ApplyRetention(setup_.archive_dir, setup_.retention, UtcNow());
  for (const std::string& removed : kept.removed)
    Log("removed " + removed);
  for (const std::string& failed : kept.errors)
    Log("error: " + failed);
}

bool Run::ReceiveOne(const ScheduleEntry* entry, pc::MachineTime give_up) {
  ApplyOptions(entry);
  const std::string label = entry && !entry->label.empty() ? entry->label : setup_.label;
  ReceptionFollower follower({.card = &station_.card(),
                              .publisher = setup_.publisher,
                              .log = [this](const std::string& line) { Log(line); },
                              .utc_now = [this] { return UtcNow(); },
                              .label = label,
                              .give_up = give_up});
  decoder_->set_watch(&follower);
  // A live input cannot be read ahead: the capture settles it as it comes,
  // unless options (the command line's, the entry's) say how to receive it.
  std::optional<LiveAuto> live;
  if (!recording_ && GivenFields(entry).none()) {
    live.emplace(auto_memory_, wiring_key_, [this] { SaveAutoMemory(ProgramDir, auto_memory_); });
    SetLiveStart(&*live);
  }
  ReceptionReport report = decoder_->Receive();
  SetLiveStart(nullptr);
  decoder_->set_watch(nullptr);
  if (live && !live->settled_words().empty()) report.settled = live->settled_words();
  if (setup_.publisher) setup_.publisher->SetState(web::ReceptionState::kWaiting);
  if (!report.failure.empty()) {
    Log("error: " + report.failure);
    result_.exit_code = 1;
    return false;
  }
  if (!report.settled.empty()) Log(report.settled);
  const bool stopped = report.end == DecodeEnd::kStopped || station_.stop().stopped();
  if (report.lines > 0) Save(report, follower, entry);
  if (!report.read) {
    Log("error: " + decoder_->input().label() + ": " + report.read.text);
    if (recording_) return false;
    // A live source that went away: opened again in a while.
    decoder_.reset();
    while (!station_.stop().stopped()) {
      if (!stop::SleepUnlessStopped(&station_.stop(), setup_.retry_ns)) return false;
      Status error;
      decoder_ = Decoder::Open(station_, setup_.decoder, error);
      if (decoder_) {
        Log("the input is back: " + decoder_->input().label());
        return true;
      }
    }
    return false;
  }
  if (stopped) return false;
  if (recording_) return report.lines > 0 && report.end != DecodeEnd::kEndOfInput;
  if (report.lines == 0 && entry) Log("nothing received for the " + label + " transmission");
  return true;
}

bool Run::IdleUntil(archive::UtcSeconds until) {
  const archive::UtcSeconds now = UtcNow();
  if (until <= now) return true;
  const auto wait = std::min<std::chrono::seconds>(until - now, kLongestIdle);
  pc::Machine& machine = station_.machine();
  if (machine.time_base() == pc::TimeBase::kVirtual) {
    machine.IdleUntil(machine.Now() + std::chrono::nanoseconds(wait).count());
  } else {
    if (!stop::SleepUnlessStopped(&station_.stop(), std::chrono::nanoseconds(wait).count()))
      return false;
    machine.Idle();
  }
  return !station_.stop().stopped();
}

bool Run::Scheduled() {
  ScheduleFile file(setup_.schedule_path);
  bool first = true;
  archive::UtcSeconds last_listened{};
  while (!station_.stop().stopped()) {
    std::string error;
    if (file.Refresh(error)) {
      for (const std::string& problem : file.schedule().problems)
        Log("\"" + file.path() + "\" " + problem + " (left out)");
      Log(std::string(first ? "schedule" : "schedule changed") + ": " +
          std::to_string(file.schedule().entries.size()) + " entries from \"" + file.path() + "\"");
      first = false;
    } else if (!error.empty() && first) {
      Log("error: " + error);
      result_.exit_code = 1;
      return false;
    }
    const archive::UtcSeconds now = UtcNow();
    const std::optional<ScheduledTransmission> next =
        NextTransmission(file.schedule(), now, last_listened);
    if (!next) {
      if (!nothing_yet_logged_) Log("no transmission left in the schedule; waiting for a change");
      nothing_yet_logged_ = true;
      if (!IdleUntil(now + kLongestIdle)) return true;
      continue;
    }
    nothing_yet_logged_ = false;
    if (now < next->Listen()) {
      if (!IdleUntil(next->Listen())) return true;
      continue;
    }
    // Listening: the entry's transmission, until it has ended or it is
    // time to give up waiting for it.
    const auto left = std::chrono::nanoseconds(next->GiveUp() - now).count();
    Log("listening for " + (next->entry->label.empty() ? setup_.label : next->entry->label) +
        " at " + archive::IsoUtc(next->at));
    last_listened = next->at;
    if (!ReceiveOne(next->entry, station_.machine().Now() + left)) return true;
  }
  return true;
}

WatchResult Run::Go() {
  if (const std::string why = CheckArchive(setup_.archive_dir); !why.empty()) {
    Log("error: " + why);
    return {1, 0};
  }
  if (!OpenInput()) return {1, 0};
  const DecodeInput& input = decoder_->input();
  recording_ = !input.live() && input.look_ahead() != nullptr;
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  if (recording_) {
    origin_ = StartOfRecording(setup_.decoder.input, input.total_s(), setup_.start, now);
  } else {
    origin_ = setup_.start ? RecordingStart{*setup_.start, time_from::kOption}
                           : RecordingStart{now, time_from::kClock};
  }
  machine_origin_ = station_.machine().Now();
  base_settings_ = TheSettings;
  if (!recording_) {
    if (const Status read = LoadAutoMemory(ProgramDir, auto_memory_); !read) Log(read.text);
    receiver::SourceSpec spec;
    if (receiver::ParseSourceSpec(setup_.decoder.input, spec)) wiring_key_ = ClockKey(spec);
  }
  Log("started: " + input.label() + " into \"" + setup_.archive_dir + "\"" +
      (setup_.schedule_path.empty() ? "" : " on the schedule \"" + setup_.schedule_path + "\""));
  if (setup_.publisher) setup_.publisher->SetState(web::ReceptionState::kWaiting);
  if (!setup_.schedule_path.empty()) {
    Scheduled();
  } else {
    while (ReceiveOne(nullptr, pc::kNever)) {
    }
  }
  if (result_.exit_code == 0 && recording_ && result_.pictures == 0 && !station_.stop().stopped()) {
    Log(input.label() + ": no transmission in the recording; nothing written");
    result_.exit_code = 1;
  }
  if (station_.stop().stopped()) Log("stopped");
  Log(std::to_string(result_.pictures) + (result_.pictures == 1 ? " picture" : " pictures") +
      " saved");
  return result_;
}

}  // namespace

std::string_view StopReason(DecodeEnd end) {
  switch (end) {
    case DecodeEnd::kStopTone:
      return archive::stop_reason::kStopTone;
    case DecodeEnd::kEndOfInput:
      return archive::stop_reason::kEndOfInput;
    case DecodeEnd::kPageFull:
      return archive::stop_reason::kPageFull;
    case DecodeEnd::kSignalLost:
      return archive::stop_reason::kSignalLost;
    case DecodeEnd::kStopped:
    case DecodeEnd::kOutputClosed:
      break;
  }
  return archive::stop_reason::kStopped;
}

WatchResult RunWatch(Station& station, const WatchSetup& setup) {
  Run run(station, setup);
  return run.Go();
}

}  // namespace orvex::watch
