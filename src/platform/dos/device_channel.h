// The DOS printer device and a text channel opened on it, as the run time
// gives them to a program: Assign(channel, 'LPT1'), Rewrite, then every
// Write statement goes to the device at once and leaves an I/O result.
//
// "LPT1" (and its other name "PRN", any case, with or without a trailing
// ":") is the only device here. Its bytes go to the PrinterSink the
// station's wiring connects; until then to NoPrinterSink, a printer that is
// off line.
//
// The device-information calls of int 21h function 44h are modelled on the
// channel. On DOS a character device opened as a file is in "cooked" mode:
// DOS looks at every byte on its way out, one at a time, and checks the
// keyboard for Ctrl+C, Ctrl+S and Ctrl+P between them; the raw bit (20h)
// of the device-information word switches that off, so graphics data pass
// unchanged and at speed. The sinks on Linux never look at or change a
// byte, so here both modes send the same bytes; the word is kept and
// reported as DOS does, so that a program sees the mode it set.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/dos/printer_sink.h"

namespace orvex::dos {

// The device-information word: bit 7 "a character device", bit 6 "not at
// end of file", bit 5 raw mode.
inline constexpr std::uint16_t kDeviceInfoCharacterDevice = 0x0080;
inline constexpr std::uint16_t kDeviceInfoNotEndOfFile = 0x0040;
inline constexpr std::uint16_t kDeviceInfoRaw = 0x0020;
// DOS error code of a call it does not know (4401h with DH not 0).
inline constexpr std::uint16_t kDosInvalidFunction = 1;

// What stands behind LPT1 from now on (null: nothing, NoPrinterSink).
void ConnectPrinterPort(std::unique_ptr<PrinterSink> sink);
PrinterSink& PrinterPort();
// The DOS devices as at start: nothing behind LPT1.
void ResetDosDevices();

class DeviceChannel {
 public:
  DeviceChannel() = default;
  ~DeviceChannel() = default;
  DeviceChannel(const DeviceChannel&) = delete;
  DeviceChannel& operator=(const DeviceChannel&) = delete;
  // A channel put over an open one closes that one first, so that its job
  // is complete; the channel moved from is left closed and unassigned.
  DeviceChannel(DeviceChannel&& other) noexcept;
  DeviceChannel& operator=(DeviceChannel&& other) noexcept;
  bool operator==(const DeviceChannel&) const = default;

  void Assign(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }
  bool is_open() const { return open_; }

  // Opens the assigned device for writing, in cooked mode: 0, or 2 when the
  // name is no device this platform has.
  std::uint16_t Rewrite();
  // One write statement: the bytes go to the device at once. 103 when the
  // channel is not open.
  std::uint16_t Write(std::span<const std::uint8_t> bytes);
  // The job written so far is complete (a print queue takes it now).
  std::uint16_t EndJob();
  std::uint16_t Close();

  // int 21h AX = 4400h on the channel's handle: the device-information
  // word into `info`. 6 (invalid handle) when the channel is not open.
  std::uint16_t GetDeviceInformation(std::uint16_t& info) const;
  // int 21h AX = 4401h: sets the word from DL (DH must be 0, else 1); the
  // device bit stays set.
  std::uint16_t SetDeviceInformation(std::uint16_t info);
  bool raw() const { return (device_info_ & kDeviceInfoRaw) != 0; }

 private:
  std::string name_;
  bool open_ = false;
  std::uint16_t device_info_ = 0;
};

}  // namespace orvex::dos
