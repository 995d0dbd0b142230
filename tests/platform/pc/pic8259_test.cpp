/*
 * Drives the interrupt controller through its command port, its mask port and its request calls,
 * and checks which handlers run, in what order and when. The fixture points three vectors at one
 * shared recorder. A request that passes the mask, the in-service priority and the CPU's interrupt
 * flag runs its handler inside the call that let it through, so a test can read the recorder
 * straight afterwards.
 */
#include "platform/pc/pic8259.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/machine.h"

namespace orvex::pc {
namespace {

constexpr Port kCommand = 0x20;
constexpr Port kMask = 0x21;

// Records which vectors ran; optionally ends the interrupt itself.
struct Recorder {
  Machine* machine = nullptr;
  std::vector<int> order;
  bool send_eoi = true;
};

// The handler receives nothing but its context, so the vector number is baked in as a template
// argument and each vector gets a function of its own.
template <int kVector>
void Record(void* context) {
  auto* r = static_cast<Recorder*>(context);
  r->order.push_back(kVector);
  // 0x20 is the non-specific end of interrupt. Without it the in-service bit stays set and holds
  // back equal and lower priorities.
  if (r->send_eoi) r->machine->Out8(kCommand, 0x20);
}

class PicTest : public ::testing::Test {
 protected:
  PicTest() {
    recorder.machine = &machine;
    // The vector is 8 plus the IRQ number: 0x0B serves IRQ 3, 0x0C IRQ 4 and 0x08 IRQ 0.
    machine.SetVector(0x0B, {&Record<0x0B>, &recorder});
    machine.SetVector(0x0C, {&Record<0x0C>, &recorder});
    machine.SetVector(0x08, {&Record<0x08>, &recorder});
  }
  Machine machine{TimeBase::kVirtual};
  Recorder recorder;
};

TEST_F(PicTest, BiosMaskAtStartAndMaskRegisterReadsBack) {
  // A set bit masks its line: 0xB8 is 1011 1000, which leaves IRQ 0, 1, 2 and 6 open.
  EXPECT_EQ(machine.In8(kMask), 0xB8);
  machine.Out8(kMask, 0xED);
  EXPECT_EQ(machine.In8(kMask), 0xED);
  EXPECT_EQ(machine.pic().state().imr, 0xED);
}

TEST_F(PicTest, UnmaskedRequestRunsItsVectorAtOnce) {
  machine.Out8(kMask, 0xEF);  // IRQ 4 only
  machine.pic().RaiseIrq(4);
  EXPECT_EQ(recorder.order, std::vector<int>{0x0C});
  EXPECT_EQ(machine.pic().state().isr, 0);
}

TEST_F(PicTest, MaskedRequestWaitsUntilUnmasked) {
  machine.Out8(kMask, 0xFF);
  machine.pic().RaiseIrq(4);
  EXPECT_TRUE(recorder.order.empty());
  machine.Out8(kCommand, 0x0A);  // read IRR
  EXPECT_EQ(machine.In8(kCommand), 0x10);
  // The request stayed latched behind the mask, so opening the mask delivers it without a second
  // raise.
  machine.Out8(kMask, 0xEF);
  EXPECT_EQ(recorder.order, std::vector<int>{0x0C});
}

TEST_F(PicTest, DisabledInterruptsDeferTheHandlerUntilEnabled) {
  machine.Out8(kMask, 0xEF);
  machine.DisableInterrupts();
  machine.pic().RaiseIrq(4);
  EXPECT_TRUE(recorder.order.empty());
  machine.EnableInterrupts();
  EXPECT_EQ(recorder.order, std::vector<int>{0x0C});
}

TEST_F(PicTest, InServiceRequestHoldsBackEqualAndLowerPriorityUntilEoi) {
  recorder.send_eoi = false;
  machine.Out8(kMask, 0xE6);  // IRQ 0, 3, 4
  machine.pic().RaiseIrq(3);
  machine.pic().RaiseIrq(4);
  EXPECT_EQ(recorder.order, std::vector<int>{0x0B});
  machine.Out8(kCommand, 0x0B);  // read ISR
  EXPECT_EQ(machine.In8(kCommand), 0x08);
  machine.Out8(kCommand, 0x20);  // ends IRQ 3; IRQ 4 follows
  EXPECT_EQ(recorder.order, (std::vector<int>{0x0B, 0x0C}));
  EXPECT_EQ(machine.pic().state().isr, 0x10);
  // 0x64 is 0x60, the specific end of interrupt, plus the IRQ number 4.
  machine.Out8(kCommand, 0x64);  // specific EOI for IRQ 4
  EXPECT_EQ(machine.pic().state().isr, 0);
}

TEST_F(PicTest, HigherPriorityIsServedFirstWhenBothWait) {
  machine.Out8(kMask, 0xE6);
  machine.DisableInterrupts();
  machine.pic().RaiseIrq(4);
  machine.pic().RaiseIrq(0);
  machine.pic().RaiseIrq(3);
  // The requests were raised as 4, 0, 3 but are served by number, each handler's end of interrupt
  // letting the next one in.
  machine.EnableInterrupts();
  EXPECT_EQ(recorder.order, (std::vector<int>{0x08, 0x0B, 0x0C}));
}

TEST_F(PicTest, WithdrawnLevelRequestIsDropped) {
  machine.Out8(kMask, 0xFF);
  machine.pic().SetIrqLine(4, true);
  // Dropping the line takes the waiting request back, unlike RaiseIrq, whose request outlasts the
  // mask.
  machine.pic().SetIrqLine(4, false);
  machine.Out8(kMask, 0xEF);
  EXPECT_TRUE(recorder.order.empty());
}

TEST_F(PicTest, HandlerRunsWithInterruptFlagClearAndItIsRestored) {
  // Static because a lambda used as a plain function pointer cannot capture. It starts true, so
  // the check below also fails if the handler did not run.
  static bool flag_inside = true;
  machine.SetVector(0x0C, {[](void* m) {
                             flag_inside = static_cast<Machine*>(m)->interrupts_enabled();
                             static_cast<Machine*>(m)->Out8(kCommand, 0x20);
                           },
                           &machine});
  machine.Out8(kMask, 0xEF);
  machine.pic().RaiseIrq(4);
  EXPECT_FALSE(flag_inside);
  EXPECT_TRUE(machine.interrupts_enabled());
}

}  // namespace
}  // namespace orvex::pc
