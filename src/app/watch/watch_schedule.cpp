#include "app/watch/watch_schedule.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <sstream>

#include "archive/whole_file.h"

namespace orvex::watch {
namespace {

constexpr std::size_t kLongestScheduleFile = 1 << 20;
constexpr int kMinutesPerHour = 60;
constexpr int kIocNarrow = 288;
constexpr int kIocWide = 576;

bool ParseTimeOfDay(const std::string& word, int& minute_of_day) {
  static const std::regex kTime(R"((\d{1,2}):(\d{2}))");
  std::smatch m;
  if (!std::regex_match(word, m, kTime)) return false;
  const int hour = std::stoi(m[1].str());
  const int minute = std::stoi(m[2].str());
  constexpr int kHours = 24;
  if (hour >= kHours || minute >= kMinutesPerHour) return false;
  minute_of_day = hour * kMinutesPerHour + minute;
  return true;
}

std::optional<std::chrono::sys_days> ParseDay(const std::string& word) {
  static const std::regex kDay(R"((\d{4})-(\d{2})-(\d{2}))");
  std::smatch m;
  if (!std::regex_match(word, m, kDay)) return std::nullopt;
  const std::chrono::year_month_day day{
      std::chrono::year(std::stoi(m[1].str())),
      std::chrono::month(static_cast<unsigned>(std::stoi(m[2].str()))),
      std::chrono::day(static_cast<unsigned>(std::stoi(m[3].str())))};
  if (!day.ok()) return std::nullopt;
  return std::chrono::sys_days(day);
}

// One line's words into `entry`; the reason when they are no entry.
std::string ParseLine(std::vector<std::string> words, ScheduleEntry& entry) {
  std::size_t next = 0;
  if (const std::optional<std::chrono::sys_days> day = ParseDay(words[0])) {
    entry.day = day;
    if (words.size() < 2) return "a day needs a time of day after it (HH:MM)";
    next = 1;
  }
  if (!ParseTimeOfDay(words[next], entry.minute_of_day))
    return "'" + words[next] + "' is no time of day (HH:MM)";
  ++next;
  if (next < words.size() && words[next].find('=') == std::string::npos) {
    entry.label = words[next];
    ++next;
  }
  for (; next < words.size(); ++next) {
    const std::string& word = words[next];
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
      return "'" + word + "' is no option=value (one label only, before the options)";
    std::string name = word.substr(0, equals);
    std::string value = word.substr(equals + 1);
    if (name == "ioc") {
      if (value != "288" && value != "576") return "ioc=" + value + ": 288 or 576";
      entry.ioc = value == "288" ? kIocNarrow : kIocWide;
      continue;
    }
    if (name != "preset" && !IsReceiverOption(name)) return "'" + name + "' is no receiver option";
    entry.options.emplace_back(std::move(name), std::move(value));
  }
  // The values are checked as the command line's are.
  SettingsRecord trial;
  if (const Status status = ApplyReceiverOptions(entry.options, trial); !status) return status.text;
  return {};
}

}  // namespace

Schedule ParseSchedule(const std::string& text) {
  Schedule schedule;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;)
      words.push_back(word);
    if (words.empty()) continue;
    ScheduleEntry entry;
    entry.line = number;
    if (const std::string why = ParseLine(std::move(words), entry); !why.empty()) {
      schedule.problems.push_back("line " + std::to_string(number) + ": " + why);
      continue;
    }
    schedule.entries.push_back(std::move(entry));
  }
  return schedule;
}

archive::UtcSeconds ScheduledTransmission::Listen() const {
  return at - kListenBefore;
}

archive::UtcSeconds ScheduledTransmission::GiveUp() const {
  return at + kLongestWait;
}

std::optional<ScheduledTransmission> NextTransmission(const Schedule& schedule,
                                                      archive::UtcSeconds now,
                                                      archive::UtcSeconds after) {
  std::optional<ScheduledTransmission> best;
  const auto today = std::chrono::floor<std::chrono::days>(now);
  for (const ScheduleEntry& entry : schedule.entries) {
    const std::chrono::minutes time_of_day{entry.minute_of_day};
    // A daily entry: yesterday's may still be under way, else today's or
    // tomorrow's.
    std::vector<archive::UtcSeconds> times;
    if (entry.day) {
      times.push_back(archive::UtcSeconds(*entry.day + time_of_day));
    } else {
      for (int day = -1; day <= 1; ++day)
        times.push_back(archive::UtcSeconds(today + std::chrono::days(day) + time_of_day));
    }
    for (const archive::UtcSeconds at : times) {
      const ScheduledTransmission candidate{&entry, at};
      if (candidate.GiveUp() <= now || at <= after) continue;
      if (!best || at < best->at) best = candidate;
      break;
    }
  }
  return best;
}

bool ScheduleFile::Refresh(std::string& error) {
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0) {
    error = path_ + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  const Stamp stamp{info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size,
                    static_cast<long long>(info.st_ino)};
  if (stamp == stamp_) return false;
  std::string text;
  if (!archive::ReadSmallFile(path_, kLongestScheduleFile, text, error)) return false;
  stamp_ = stamp;
  schedule_ = ParseSchedule(text);
  return true;
}

}  // namespace orvex::watch
