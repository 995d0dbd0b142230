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

}  // namespace

bool ParsePrinterWiring(std::string_view text, PrinterWiring& wiring, std::string& error) {
  if (text == kNone) {
    wiring = PrinterWiring{};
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
    wiring = PrinterWiring{word.target, std::string(name)};
    return true;
  }
  error = "\"" + std::string(text) + "\" is not a printer: " + std::string(kForms);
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
      return std::make_unique<FilePrinterSink>(wiring.name, PrinterFileKind::kAppend);
    case PrinterTarget::kDevice:
      return std::make_unique<FilePrinterSink>(wiring.name, PrinterFileKind::kDevice);
    case PrinterTarget::kQueue:
      return std::make_unique<QueuePrinterSink>(wiring.name);
    case PrinterTarget::kNone:
      break;
  }
  return std::make_unique<NoPrinterSink>();
}

}  // namespace orvex::dos
