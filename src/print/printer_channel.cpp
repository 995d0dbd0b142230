// The printer channel's start-up: "LPT1" opened for writing, then put into
// raw mode through the device-information calls of int 21h function 44h, so
// that every byte of graphics data reaches the printer unchanged.
#include "print/hard_copy.h"
#include "print/print_state.h"

namespace orvex {
namespace {

constexpr std::uint16_t kLowByte = 0x00FF;  // DL; DH is 0

}  // namespace

void OpenPrinterChannel() {
  PrinterChannel.Assign("LPT1");
  PrinterChannel.Rewrite();
  std::uint16_t info = 0;
  PrinterChannel.GetDeviceInformation(info);  // AX = 4400h
  // AX = 4401h with DL or 20h and DH = 0.
  PrinterChannel.SetDeviceInformation(
      static_cast<std::uint16_t>((info & kLowByte) | dos::kDeviceInfoRaw));
}

}  // namespace orvex
