/*
 * Checks that assigning a fresh value to ThePrintState closes PrinterChannel and thereby ends the
 * job at the sink connected as the printer port.
 */
#include "print/print_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dos/device_channel.h"
#include "print/hard_copy.h"

namespace orvex {
namespace {

// A printer that counts the jobs it was given.
class JobCounter final : public dos::PrinterSink {
 public:
  explicit JobCounter(int& jobs) : jobs_(jobs) {}
  std::uint16_t Write(std::span<const std::uint8_t>) override { return 0; }
  std::uint16_t EndJob() override {
    ++jobs_;
    return 0;
  }

 private:
  int& jobs_;
};

TEST(PrintState, AResetStateEqualsAFreshOneAndEndsTheJob) {
  int jobs = 0;
  dos::ConnectPrinterPort(std::make_unique<JobCounter>(jobs));
  OpenPrinterChannel();
  const std::vector<std::uint8_t> bytes{27, 64};
  EXPECT_EQ(PrinterChannel.Write(bytes), 0);
  EXPECT_TRUE(PrinterChannel.raw());
  ThePrintState.failure = "the printer on LPT1 failed";
  // The failure text takes part in the comparison, so a state that still holds one differs from a
  // fresh one.
  EXPECT_FALSE(ThePrintState == PrintState{});
  ThePrintState = {};
  EXPECT_TRUE(ThePrintState == PrintState{});
  EXPECT_FALSE(PrinterChannel.is_open());
  EXPECT_EQ(jobs, 1);
  // The connected sink refers to the local `jobs`, so it must not stay connected past this test.
  dos::ResetDosDevices();
}

}  // namespace
}  // namespace orvex
