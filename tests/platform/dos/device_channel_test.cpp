/*
 * Checks a DOS channel opened on the printer device: which names are accepted, the raw bit in the
 * device information, and the result of writes. A channel is assigned a name and opened with
 * Rewrite before it is used. The printer port is shared by all channels, so the fixture resets it
 * around each test and connects a sink that keeps the bytes in memory.
 */
#include "platform/dos/device_channel.h"

#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "platform/dos/dos_file.h"

namespace orvex::dos {
namespace {

constexpr std::array<std::uint8_t, 2> kLineEnd{13, 10};

class DeviceChannelTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDosDevices();
    auto sink = std::make_unique<MemoryPrinterSink>();
    // The port takes ownership of the sink, so this pointer is for looking only and must not be
    // used once a test has connected another sink.
    printer_ = sink.get();
    ConnectPrinterPort(std::move(sink));
  }
  void TearDown() override { ResetDosDevices(); }

  MemoryPrinterSink* printer_ = nullptr;
};

TEST_F(DeviceChannelTest, LptOneAndPrnInAnyCaseAreThePrinter) {
  for (const char* name : {"LPT1", "lpt1", "LPT1:", "PRN", "prn:"}) {
    DeviceChannel channel;
    channel.Assign(name);
    ASSERT_EQ(channel.Rewrite(), kIoOk) << name;
    EXPECT_EQ(channel.Write(kLineEnd), kIoOk) << name;
  }
  // One line end of 2 bytes for each of the five names makes 10, so all of them reached the same
  // sink.
  EXPECT_EQ(printer_->bytes().size(), 5 * kLineEnd.size());
}

TEST_F(DeviceChannelTest, OtherNamesAreNoDevice) {
  for (const char* name : {"LPT2", "COM1", "", "LPT1.TXT", "/dev/lp0"}) {
    DeviceChannel channel;
    channel.Assign(name);
    EXPECT_EQ(channel.Rewrite(), kIoFileNotFound) << name;
    EXPECT_FALSE(channel.is_open());
  }
}

TEST_F(DeviceChannelTest, OpensCookedAndTheRawBitIsSetThroughTheDeviceInformation) {
  DeviceChannel channel;
  channel.Assign("LPT1");
  ASSERT_EQ(channel.Rewrite(), kIoOk);
  std::uint16_t info = 0;
  ASSERT_EQ(channel.GetDeviceInformation(info), kIoOk);
  EXPECT_EQ(info, 0x00C0);  // a character device, not at end of file, cooked
  EXPECT_FALSE(channel.raw());
  // DOS returns the information with a high byte that must be zero when it is set, hence the mask.
  // C0h with the raw bit 20h gives E0h.
  ASSERT_EQ(channel.SetDeviceInformation(static_cast<std::uint16_t>((info & 0xFF) | 0x20)), kIoOk);
  ASSERT_EQ(channel.GetDeviceInformation(info), kIoOk);
  EXPECT_EQ(info, 0x00E0);
  EXPECT_TRUE(channel.raw());
  // The device bit stays, whatever DL says.
  ASSERT_EQ(channel.SetDeviceInformation(0x0020), kIoOk);
  ASSERT_EQ(channel.GetDeviceInformation(info), kIoOk);
  EXPECT_EQ(info, 0x00A0);
}

TEST_F(DeviceChannelTest, SetDeviceInformationWantsDhZero) {
  DeviceChannel channel;
  channel.Assign("LPT1");
  ASSERT_EQ(channel.Rewrite(), kIoOk);
  EXPECT_EQ(channel.SetDeviceInformation(0x01E0), kDosInvalidFunction);
  EXPECT_FALSE(channel.raw());
}

TEST_F(DeviceChannelTest, AChannelNotOpenIsRefused) {
  DeviceChannel channel;
  channel.Assign("LPT1");
  std::uint16_t info = 0;
  EXPECT_EQ(channel.GetDeviceInformation(info), kIoInvalidHandle);
  EXPECT_EQ(channel.SetDeviceInformation(0x20), kIoInvalidHandle);
  EXPECT_EQ(channel.Write(kLineEnd), kIoFileNotOpen);
  EXPECT_TRUE(printer_->bytes().empty());
}

TEST_F(DeviceChannelTest, EveryWriteLeavesThePrintersResult) {
  DeviceChannel channel;
  channel.Assign("LPT1");
  ASSERT_EQ(channel.Rewrite(), kIoOk);
  // The open channel writes to whatever printer is connected at that moment. This one has room for
  // 3 bytes: the first 2 fit, and the next 2 would make 4.
  ConnectPrinterPort(std::make_unique<MemoryPrinterSink>(3));
  EXPECT_EQ(channel.Write(kLineEnd), kIoOk);
  EXPECT_EQ(channel.Write(kLineEnd), kIoDeviceWriteFault);
  // Nothing connected: a printer that is off line.
  ConnectPrinterPort(nullptr);
  EXPECT_EQ(channel.Write(kLineEnd), kIoDeviceWriteFault);
  ResetDosDevices();
  EXPECT_EQ(channel.Write(kLineEnd), kIoDeviceWriteFault);
}

}  // namespace
}  // namespace orvex::dos
