// A signal that stops in the middle of a reception must not hang the reader.
#include <gtest/gtest.h>

#include "capture/fake_edge_source.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "platform/pc/machine.h"
#include "platform/pc/scan_codes.h"
#include "platform/pc/scripted_keys.h"

namespace orvex {
namespace {

constexpr pc::MachineTime kSecond = pc::kNanosPerSecond;
constexpr pc::MachineTime kSignalStops = 2 * kSecond;
constexpr pc::MachineTime kEscTyped = 5 * kSecond;

struct HookLog {
  int calls = 0;
  int give_up_after = 1000000;
  pc::MachineTime last_call = 0;
  pc::MachineTime longest_gap = 0;
};

SignalWait CountingHook(void* context) {
  auto* log = static_cast<HookLog*>(context);
  const pc::MachineTime now = pc::ActiveMachine().Now();
  if (log->calls > 0) log->longest_gap = std::max(log->longest_gap, now - log->last_call);
  log->last_call = now;
  return ++log->calls >= log->give_up_after ? SignalWait::kGiveUp : SignalWait::kKeepWaiting;
}

class SignalLossTest : public ::testing::Test {
 protected:
  SignalLossTest() { machine.SetVirtualTimeLimit(60 * kSecond); }
  ~SignalLossTest() override { SetSignalLostHook(nullptr, nullptr); }
  void Start() { StartReceiver(1193180, 120, false, 0, 1, PixelsPerLine - 1, 479); }
  // Reads as a capture does until the reception is given up.
  std::uint32_t ReadUntilStopped() {
    std::uint32_t zeros_after_stop = 0;
    while (!ReceptionStopped()) {
      if (ReadFrequency() == 0 && ReceptionStopped()) ++zeros_after_stop;
    }
    return zeros_after_stop;
  }
  pc::Machine machine{pc::TimeBase::kVirtual};
};

TEST_F(SignalLossTest, EscInTheBiosBufferEndsTheWaitWithinASecondWithoutAHook) {
  testing::FakeEdgeSource tone(machine, 1, 1500, 0, kSignalStops);
  pc::ScriptedKeys keys(machine, {{kEscTyped, pc::keys::kEsc}});
  const pc::InterruptHandler com1_vector = machine.GetVector(0x0C);
  const std::uint8_t mask = machine.pic().state().imr;
  Start();
  EXPECT_EQ(ReadUntilStopped(), 1u);
  EXPECT_GE(machine.Now(), kEscTyped);
  EXPECT_LE(machine.Now(), kEscTyped + kSecond);
  // About two seconds of samples were taken and counted; the given-up read
  // is not. The first edge is timed against the count kept from the last
  // reception, which can fill up to 65535 ticks (70 samples) more.
  EXPECT_GE(SamplesRead, 2 * 1280 - 2);
  EXPECT_LE(SamplesRead, 2 * 1280 + 72);
  EXPECT_EQ(ReadFrequency(), 0);  // at once from now on
  EXPECT_FALSE(RingEmpty());      // a poll does not wait either
  StopReceiver();
  EXPECT_EQ(machine.GetVector(0x0C), com1_vector);
  EXPECT_EQ(machine.pic().state().imr, mask);
  EXPECT_EQ(machine.pit().channel0().mode, pc::PitMode::kSquareWave);
  EXPECT_TRUE(ReceptionStopped());                   // until the next start
  EXPECT_EQ(machine.bios_data().PeekKey(), 0x011B);  // the caller reads the Esc
}

TEST_F(SignalLossTest, HookIsAskedEveryQuarterSecondUntilItGivesUp) {
  testing::FakeEdgeSource tone(machine, 1, 1500, 0, kSignalStops);
  HookLog log;
  log.give_up_after = 8;
  SetSignalLostHook(&CountingHook, &log);
  Start();
  ReadUntilStopped();
  EXPECT_EQ(log.calls, 8);
  EXPECT_EQ(log.longest_gap, kSignalWaitSliceMs * pc::kNanosPerMilli);
  EXPECT_NEAR(static_cast<double>(machine.Now()), kSignalStops + 8 * 250e6, 1e6);
  StopReceiver();
}

TEST_F(SignalLossTest, HookIsNotAskedWhileSamplesCome) {
  testing::FakeEdgeSource tone(machine, 1, 1500);
  HookLog log;
  SetSignalLostHook(&CountingHook, &log);
  Start();
  for (int i = 0; i < 5 * PixelsPerLine; ++i)
    ReadFrequency();
  EXPECT_EQ(log.calls, 0);
  StopReceiver();
}

TEST_F(SignalLossTest, ALoopPollingRingEmptyIsCoveredToo) {
  testing::FakeEdgeSource tone(machine, 1, 1500, 0, kSignalStops);
  HookLog log;
  log.give_up_after = 2;
  SetSignalLostHook(&CountingHook, &log);
  Start();
  int pixels = 0;
  while (!ReceptionStopped()) {
    while (RingEmpty())
      machine.Idle();
    ReadFrequency();
    ++pixels;
  }
  EXPECT_EQ(log.calls, 2);
  EXPECT_LT(machine.Now(), kSignalStops + kSecond);
  StopReceiver();
}

TEST_F(SignalLossTest, NextStartReceivesAgain) {
  testing::FakeEdgeSource tone(machine, 1, 1500, 0, kSignalStops);
  HookLog log;
  log.give_up_after = 1;
  SetSignalLostHook(&CountingHook, &log);
  Start();
  ReadUntilStopped();
  StopReceiver();
  testing::FakeEdgeSource again(machine, 1, 2300, machine.Now());
  Start();
  EXPECT_FALSE(ReceptionStopped());
  for (int i = 0; i < 100; ++i)
    ReadFrequency();
  EXPECT_NEAR(ReadFrequency(), 2300, 25);
  StopReceiver();
}

}  // namespace
}  // namespace orvex
