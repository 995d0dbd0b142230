/*
 * Turns a printer setting from its written form into a PrinterWiring and back, and builds the sink
 * it stands for. One prefix table serves both directions, so parsing and printing cannot drift
 * apart. An ini section goes entry by entry through ApplyEntry, which hands the value to
 * ParsePrinterWiring or ParseTimeout. Both write to the wiring only once the value has been
 * accepted, so a refused value leaves the earlier setting in force.
 */
#include "platform/dos/printer_wiring.h"

#include <array>

#include "platform/dos/printer_file_sink.h"
#include "platform/dos/printer_queue_sink.h"

namespace orvex::dos {
namespace {

struct TargetWord {
  PrinterTarget target;
  std::string_view prefix;
};

// PrinterTarget::kNone has no row, as its text carries no name; PrinterWiringText falls back to
// kNone for it.
constexpr std::array<TargetWord, 3> kPrefixes{{
    {PrinterTarget::kFile, "file:"},
    {PrinterTarget::kDevice, "device:"},
    {PrinterTarget::kQueue, "lp:"},
}};
constexpr std::string_view kNone = "none";
constexpr std::string_view kForms = "none, file:PATH, device:PATH or lp:QUEUE";
constexpr std::string_view kPrinterKey = "printer";
constexpr std::string_view kTimeoutKey = "timeout";

// A whole number of seconds up to the longest time-out.
bool ParseTimeout(std::string_view text, std::chrono::milliseconds& timeout) {
  // Four digits are enough for 3600 and keep the sum at 9999 or less, so it cannot overflow.
  // Leading zeros count: "0020" is 20 seconds, "00020" is refused.
  if (text.empty() || text.size() > 4) return false;
  long seconds = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds > kMaxPrinterTimeout.count()) return false;
  timeout = std::chrono::seconds(seconds);
  return true;
}

// One entry of the [lpt1] section: a failure saying why when its value is
// bad.
Status ApplyEntry(const IniEntry& entry, PrinterWiring& wiring) {
  if (SameIniName(entry.key, kPrinterKey)) {
    // Starts from the current wiring because the parser sets only target and name: a time-out
    // applied by an earlier entry survives the move back.
    PrinterWiring parsed = wiring;
    if (Status parsing = ParsePrinterWiring(entry.value, parsed); !parsing) return parsing;
    wiring = std::move(parsed);
    return {};
  }
  if (SameIniName(entry.key, kTimeoutKey)) {
    if (ParseTimeout(entry.value, wiring.timeout)) return {};
    return Status::Failed("timeout: seconds from 0 to " +
                          std::to_string(kMaxPrinterTimeout.count()));
  }
  return {};
}

}  // namespace

Status ParsePrinterWiring(std::string_view text, PrinterWiring& wiring) {
  if (text.size() > kMaxPrinterWiringLength) {
    return Status::Failed("a printer of " + std::to_string(text.size()) +
                          " characters, more than the " + std::to_string(kMaxPrinterWiringLength) +
                          " any printer's name takes");
  }
  // The whole text must match, in lower case: "None" ends in the failure at the bottom.
  if (text == kNone) {
    wiring.target = PrinterTarget::kNone;
    wiring.name.clear();
    return {};
  }
  for (const TargetWord& word : kPrefixes) {
    if (!text.starts_with(word.prefix)) continue;
    // Everything after the prefix belongs to the name, further colons included: "file:a:b" gives
    // "a:b".
    const std::string_view name = text.substr(word.prefix.size());
    if (name.empty()) {
      return Status::Failed(std::string(word.prefix) + " needs a " +
                            (word.target == PrinterTarget::kQueue ? "queue" : "path"));
    }
    if (word.target == PrinterTarget::kQueue && !IsQueueName(name))
      return Status::Failed("lp: \"" + std::string(name) + "\" is not a print queue's name");
    wiring.target = word.target;
    wiring.name = std::string(name);
    return {};
  }
  return Status::Failed("\"" + std::string(text) + "\" is not a printer: " + std::string(kForms));
}

Status ApplyPrinterWiring(const IniText& ini, PrinterWiring& wiring) {
  int bad_line = 0;
  std::string problem;
  for (const IniEntry* entry : ini.Section(kPrinterSection)) {
    Status applied = ApplyEntry(*entry, wiring);
    if (applied || bad_line != 0) continue;
    bad_line = entry->line;
    problem = std::move(applied.text);
  }
  if (bad_line == 0) return {};
  return Status::Failed("line " + std::to_string(bad_line) + ": " + problem);
}

std::string PrinterWiringText(const PrinterWiring& wiring) {
  for (const TargetWord& word : kPrefixes) {
    if (word.target == wiring.target) return std::string(word.prefix) + wiring.name;
  }
  return std::string(kNone);
}

std::unique_ptr<PrinterSink> MakePrinterSink(const PrinterWiring& wiring) {
  switch (wiring.target) {
    case PrinterTarget::kFile:
      return std::make_unique<FilePrinterSink>(wiring.name, PrinterFileKind::kAppend,
                                               wiring.timeout);
    case PrinterTarget::kDevice:
      return std::make_unique<FilePrinterSink>(wiring.name, PrinterFileKind::kDevice,
                                               wiring.timeout);
    case PrinterTarget::kQueue:
      return std::make_unique<QueuePrinterSink>(wiring.name, wiring.timeout);
    case PrinterTarget::kNone:
      break;
  }
  // Reached for kNone and for a value outside the enumeration, so the caller gets a sink and not a
  // null pointer.
  return std::make_unique<NoPrinterSink>();
}

}  // namespace orvex::dos
