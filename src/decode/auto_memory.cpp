/*
 * Keeps the receiver's auto setting and one clock per wiring, and turns them into INI text and
 * back. Loading and parsing share FromIni, which drops clock lines that ClockLine rejects and
 * passes the others to Remember. Saving formats the whole memory and replaces the file, so entries
 * not in the memory are lost.
 */
#include "decode/auto_memory.h"

#include <charconv>
#include <span>

#include "decode/straight_clock.h"
#include "platform/dos/file_replace.h"
#include "platform/dos/ini_file.h"
#include "platform/dos/station_dir.h"

namespace orvex {
namespace {

constexpr std::string_view kReceiverSection = "receiver";
constexpr std::string_view kClocksSection = "clocks";

std::string MemoryPath(const std::string& dir) {
  return dir + std::string(kAutoMemoryFileName);
}

bool IsOn(std::string_view value) {
  // Any other value, an empty one included, counts as off.
  return dos::SameIniName(value, "on") || dos::SameIniName(value, "yes") || value == "1";
}

// "1193290 audio": the clock, then the wiring.
std::optional<std::pair<std::string, std::int32_t>> ClockLine(std::string_view value) {
  const std::size_t space = value.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::int32_t clock = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + space, clock);
  // The number must fill everything before the first space: "1193290x audio" stops at the x and is
  // rejected, as is a value that begins with a space.
  if (ec != std::errc() || end != value.data() + space) return std::nullopt;
  // Both limits are themselves out of range.
  if (!(clock > kLowestClockHz && clock < kHighestClockHz)) return std::nullopt;
  const std::size_t wiring = value.find_first_not_of(' ', space);
  if (wiring == std::string_view::npos) return std::nullopt;
  // The wiring runs to the end of the value, so it may contain spaces; only those before it are
  // skipped.
  return std::make_pair(std::string(value.substr(wiring)), clock);
}

}  // namespace

std::optional<std::int32_t> AutoMemory::ClockFor(const std::string& wiring) const {
  for (const auto& [key, clock] : clocks)
    if (key == wiring) return clock;
  return std::nullopt;
}

void AutoMemory::Remember(const std::string& wiring, std::int32_t clock) {
  // Replacing in place keeps each wiring to one entry and leaves the order of the list, and so of
  // the file, unchanged.
  for (auto& [key, kept] : clocks) {
    if (key == wiring) {
      kept = clock;
      return;
    }
  }
  clocks.emplace_back(wiring, clock);
}

namespace {

AutoMemory FromIni(const dos::IniText& ini) {
  AutoMemory memory;
  for (const dos::IniEntry* entry : ini.Section(kReceiverSection))
    if (dos::SameIniName(entry->key, "auto")) memory.receiver_auto = IsOn(entry->value);
  for (const dos::IniEntry* entry : ini.Section(kClocksSection)) {
    if (!dos::SameIniName(entry->key, "clock")) continue;
    // When a wiring appears twice, the later clock wins but keeps the earlier line's place.
    if (const auto line = ClockLine(entry->value)) memory.Remember(line->first, line->second);
  }
  return memory;
}

}  // namespace

std::string ClockKey(const receiver::SourceSpec& spec) {
  receiver::SourceSpec source = spec;
  // Cleared on a copy, so specs that differ only in their interface share one clock.
  source.interface.reset();
  return receiver::FormatSourceSpec(source);
}

std::string FormatAutoMemory(const AutoMemory& memory) {
  std::string text =
      "# Written by the station: the receiver's live auto, and the clock that\n"
      "# made each wiring's lines straight (the clock in Hz, then the wiring).\n"
      "[receiver]\n";
  text += memory.receiver_auto ? "auto = on\n" : "auto = off\n";
  text += "[clocks]\n";
  for (const auto& [wiring, clock] : memory.clocks)
    text += "clock = " + std::to_string(clock) + " " + wiring + "\n";
  return text;
}

AutoMemory ParseAutoMemory(std::string_view text) {
  return FromIni(dos::ParseIni(text));
}

Status LoadAutoMemory(const std::string& dir, AutoMemory& memory) {
  dos::IniText ini;
  // On a failed read the caller's memory stays as it was.
  if (Status read = dos::ReadIniFile(MemoryPath(dir), ini); !read) return read;
  memory = FromIni(ini);
  return {};
}

std::uint16_t SaveAutoMemory(const std::string& dir, const AutoMemory& memory) {
  // With an empty `dir` the path is the bare file name, and there is no directory to make.
  if (!dir.empty()) {
    if (const std::uint16_t made = dos::MakeDirectoryPath(dir); made != 0) return made;
  }
  const std::string text = FormatAutoMemory(memory);
  return dos::ReplaceFile(MemoryPath(dir), std::as_bytes(std::span(text.data(), text.size())));
}

}  // namespace orvex
