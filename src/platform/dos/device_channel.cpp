#include "platform/dos/device_channel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/dos/dos_file.h"

namespace orvex::dos {
namespace {

constexpr std::uint16_t kHighByte = 0xFF00;
constexpr std::uint16_t kLowByte = 0x00FF;
constexpr std::array<std::string_view, 2> kPrinterNames{"LPT1", "PRN"};

std::unique_ptr<PrinterSink> printer_port;

bool IsPrinterName(std::string_view name) {
  // One colon at most is taken off, so "prn:" matches and "LPT1::" does not. The table must stay
  // in upper case, since only the typed name is converted.
  if (name.ends_with(':')) name.remove_suffix(1);
  return std::any_of(kPrinterNames.begin(), kPrinterNames.end(), [name](std::string_view device) {
    return std::equal(name.begin(), name.end(), device.begin(), device.end(), [](char a, char b) {
      return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b;
    });
  });
}

}  // namespace

void ConnectPrinterPort(std::unique_ptr<PrinterSink> sink) {
  printer_port = std::move(sink);
}

// The reference is good until the port is next connected or reset, which destroys the sink, so
// callers should not keep it.
PrinterSink& PrinterPort() {
  if (!printer_port) printer_port = std::make_unique<NoPrinterSink>();
  return *printer_port;
}

void ResetDosDevices() {
  printer_port.reset();
}

DeviceChannel::DeviceChannel(DeviceChannel&& other) noexcept
    : name_(std::move(other.name_)),
      open_(std::exchange(other.open_, false)),
      device_info_(std::exchange(other.device_info_, 0)) {
  other.name_.clear();
}

DeviceChannel& DeviceChannel::operator=(DeviceChannel&& other) noexcept {
  if (this == &other) return *this;
  if (open_) Close();
  name_ = std::move(other.name_);
  other.name_.clear();
  open_ = std::exchange(other.open_, false);
  device_info_ = std::exchange(other.device_info_, 0);
  return *this;
}

std::uint16_t DeviceChannel::Rewrite() {
  if (!IsPrinterName(name_)) return kIoFileNotFound;
  open_ = true;
  device_info_ = kDeviceInfoCharacterDevice | kDeviceInfoNotEndOfFile;
  return kIoOk;
}

std::uint16_t DeviceChannel::Write(std::span<const std::uint8_t> bytes) {
  if (!open_) return kIoFileNotOpen;
  return PrinterPort().Write(bytes);
}

std::uint16_t DeviceChannel::EndJob() {
  if (!open_) return kIoFileNotOpen;
  return PrinterPort().EndJob();
}

std::uint16_t DeviceChannel::Close() {
  if (!open_) return kIoFileNotOpen;
  // The channel closes even when ending the job fails; the caller still gets that result.
  const std::uint16_t result = PrinterPort().EndJob();
  open_ = false;
  device_info_ = 0;
  return result;
}

std::uint16_t DeviceChannel::GetDeviceInformation(std::uint16_t& info) const {
  if (!open_) return kIoInvalidHandle;
  info = device_info_;
  return kIoOk;
}

std::uint16_t DeviceChannel::SetDeviceInformation(std::uint16_t info) {
  if (!open_) return kIoInvalidHandle;
  if ((info & kHighByte) != 0) return kDosInvalidFunction;
  // Bit 6 is taken from the caller: 0020h is stored as 00A0h.
  device_info_ = static_cast<std::uint16_t>((info & kLowByte) | kDeviceInfoCharacterDevice);
  return kIoOk;
}

}  // namespace orvex::dos
