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

// One entry of the [lpt1] section; false with `why` when its value is bad.
bool ApplyEntry(const IniEntry& entry, PrinterWiring& wiring, std::string& why) {
  if (SameIniName(entry.key, kPrinterKey)) {
    PrinterWiring parsed = wiring;
    if (!ParsePrinterWiring(entry.value, parsed, why)) return false;
    wiring = std::move(parsed);
    return true;
  }
  if (SameIniName(entry.key, kTimeoutKey)) {
    if (ParseTimeout(entry.value, wiring.timeout)) return true;
    why = "timeout: seconds from 0 to " + std::to_string(kMaxPrinterTimeout.count());
    return false;
  }
  return true;
}

}  // namespace

bool ParsePrinterWiring(std::string_view text, PrinterWiring& wiring, std::string& error) {
  if (text.size() > kMaxPrinterWiringLength) {
    error = "a printer of " + std::to_string(text.size()) + " characters, more than the " +
            std::to_string(kMaxPrinterWiringLength) + " any printer's name takes";
    return false;
  }
  if (text == kNone) {
    wiring.target = PrinterTarget::kNone;
    wiring.name.clear();
    return true;
  }
  for (const TargetWord& word : kPrefixes) {
    if (!text.starts_with(word.prefix)) continue;
    const std::string_view name = text.substr(word.prefix.size());
    if (name.empty()) {
      error = std::string(word.prefix) + " needs a " +
              (word.target == PrinterTarget::kQueue ? "queue" : "path");
      return false;
    }
    if (word.target == PrinterTarget::kQueue && !IsQueueName(name)) {
      error = "lp: \"" + std::string(name) + "\" is not a print queue's name";
      return false;
    }
    wiring.target = word.target;
    wiring.name = std::string(name);
    return true;
  }
  error = "\"" + std::string(text) + "\" is not a printer: " + std::string(kForms);
  return false;
}

bool ApplyPrinterWiring(const IniText& ini, PrinterWiring& wiring, std::string& error) {
  int bad_line = 0;
  std::string problem;
  for (const IniEntry* entry : ini.Section(kPrinterSection)) {
    std::string why;
    if (ApplyEntry(*entry, wiring, why) || bad_line != 0) continue;
    bad_line = entry->line;
    problem = why;
  }
  if (bad_line == 0) return true;
  error = "line " + std::to_string(bad_line) + ": " + problem;
  return false;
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
  return std::make_unique<NoPrinterSink>();
}

}  // namespace orvex::dos
