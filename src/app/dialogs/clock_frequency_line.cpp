#include "app/dialogs/clock_frequency_line.h"

#include <cstring>
#include <limits>
#include <string>

#include "platform/tv/message_box.h"

namespace orvex {

ClockFrequencyLine::ClockFrequencyLine(const tv::Rect& bounds)
    : InputLine(bounds, kClockFrequencyDigits) {}

std::size_t ClockFrequencyLine::DataSize() {
  return sizeof(std::int32_t);
}

void ClockFrequencyLine::GetData(std::span<std::byte> rec) {
  if (rec.size() < DataSize()) return;
  const std::optional<std::int32_t> value = ParseClockFrequency(data);
  if (!value) return;
  std::memcpy(rec.data(), &*value, sizeof *value);
}

void ClockFrequencyLine::SetData(std::span<const std::byte> rec) {
  if (rec.size() < DataSize()) return;
  std::int32_t value = 0;
  std::memcpy(&value, rec.data(), sizeof value);
  std::string text = std::to_string(value);
  const auto width = static_cast<std::size_t>(max_len);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  // A wider number (only a damaged file holds one) is shown whole rather
  // than cut into a plausible clock; it cannot be accepted as it stands.
  data = text;
  SelectAll(true);
}

bool ClockFrequencyLine::Valid(tv::Command command) {
  if (command == tv::cmValid) return true;
  const std::optional<std::int32_t> value = ParseClockFrequency(data);
  if (value && *value > kClockFrequencyAbove && *value < kClockFrequencyBelow) return true;
  // Said, so that an operator facing a damaged record's clock knows what
  // keeps the dialog open.
  tv::MessageBox(kClockFrequencyRefusal, tv::mfError | tv::mfOKButton);
  return false;
}

std::optional<std::int32_t> ParseClockFrequency(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  if (at == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace orvex
