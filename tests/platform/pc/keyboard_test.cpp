/*
 * Follows a key from the keyboard controller's scan codes, through interrupt 9, into the BIOS
 * buffer and out through the interrupt 0x16 services, then does the same with scripted typing.
 * Keys queued on the keyboard are sent as virtual time passes, so most tests call Settle before
 * they look at the buffer or the flags. ReadKey needs no Settle when a key is still to come, since
 * the service lets time pass while it waits.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/pc/bios_data_area.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/keyboard_controller.h"
#include "platform/pc/keyboard_layout.h"
#include "platform/pc/machine.h"
#include "platform/pc/scripted_keys.h"

namespace orvex::pc {
namespace {

// Waits until the keyboard has sent everything and the handler took it.
void Settle(Machine& m) {
  // The keyboard sends its bytes only as machine time moves on, and Idle is what moves it here.
  while (!m.keyboard().Idle())
    m.Idle();
}

// Service 0 waits for a key and removes it from the buffer. The word has the scan code in the high
// byte and the character in the low one.
std::uint16_t ReadKey(Machine& m) {
  CpuRegisters regs;
  regs.ax = 0x0000;
  m.CallBios(0x16, regs);
  return regs.ax;
}

TEST(KeyboardController, SendsScanCodesWithThePrefixForGreyKeys) {
  Machine m(TimeBase::kVirtual);
  // The hook has no captures and its context pointer already carries the machine, so the list is
  // static and must be cleared for each run.
  static std::vector<std::uint8_t> codes;
  codes.clear();
  // A hook like the capture's: read 0x60, pulse bit 7 of 0x61, end.
  m.SetVector(9, {[](void* c) {
                    Machine& mm = *static_cast<Machine*>(c);
                    codes.push_back(mm.In8(0x60));
                    const std::uint8_t b = mm.In8(0x61);
                    mm.Out8(0x61, b | 0x80);
                    mm.Out8(0x61, b);
                    // Ends the interrupt at the controller; without this no further keyboard
                    // interrupt would get through.
                    mm.Out8(0x20, 0x20);
                  },
                  &m});
  m.keyboard().StrokeKey(keys::kUp);
  m.keyboard().StrokeKey(keys::kEsc);
  Settle(m);
  // A release code is the press code plus 0x80, so 0x48 becomes 0xC8. The grey key repeats the
  // 0xE0 prefix before its release.
  EXPECT_EQ(codes, (std::vector<std::uint8_t>{0xE0, 0x48, 0xE0, 0xC8, 0x01, 0x81}));
  EXPECT_TRUE(m.bios_data().KeyBufferEmpty());  // the hook kept them from the BIOS
}

TEST(KeyboardController, StatusPortShowsAFullOutputBuffer) {
  Machine m(TimeBase::kVirtual);
  m.Out8(0x21, 0xBA);  // keyboard masked: the byte stays in the buffer
  m.keyboard().PressKey(keys::kA);
  m.Idle();
  EXPECT_EQ(m.In8(0x64) & 0x01, 0x01);
  // Reading the data port takes the byte and empties the buffer, so the status has to be checked
  // before and after.
  EXPECT_EQ(m.In8(0x60), 0x1E);
  EXPECT_EQ(m.In8(0x64) & 0x01, 0x00);
}

TEST(KeyboardController, BytesArriveHalfAMillisecondApart) {
  Machine m(TimeBase::kVirtual);
  m.keyboard().StrokeKey(keys::kA);
  const MachineTime start = m.Now();
  Settle(m);
  // A stroke is two bytes, press and release, with one interval between them; two intervals would
  // mean an extra wait.
  EXPECT_GE(m.Now() - start, kbc::kByteInterval);
  EXPECT_LT(m.Now() - start, 2 * kbc::kByteInterval);
}

// One key, the flags in force when it is struck, and the word the BIOS should store.
struct Typed {
  const char* name;
  std::uint8_t flags;  // keyboard flags before the key
  PcKey key;
  std::uint16_t expected;  // 0: nothing in the buffer
};

class BiosKeyTest : public ::testing::TestWithParam<Typed> {};

TEST_P(BiosKeyTest, MakeCodeBecomesBufferWord) {
  const Typed t = GetParam();
  Machine m(TimeBase::kVirtual);
  // Setting the flags directly stands in for holding the modifier keys, so the stroke under test
  // is the only input.
  m.bios_data().set_keyboard_flags(t.flags);
  m.keyboard().StrokeKey(t.key);
  Settle(m);
  // PeekKey gives 0 for an empty buffer, so the same comparison covers keys that store nothing.
  EXPECT_EQ(m.bios_data().PeekKey(), t.expected) << t.name;
}

constexpr std::uint8_t kShift = bda::kLeftShift;
constexpr std::uint8_t kNum = bda::kNumLock;

// The words join scan code and character: 0x1E61 is key 0x1E with 'a'. Ctrl turns the letter into
// 0x01 and Alt leaves the character 0. Caps Lock and Shift cancel each other on letters, as Num
// Lock and Shift do on the pad: either alone makes pad 7 a '7' (0x4737), both together give the
// cursor key (0x4700). The grey cursor keys ignore Num Lock.
INSTANTIATE_TEST_SUITE_P(
    UsLayout, BiosKeyTest,
    ::testing::Values(
        Typed{"a", 0, keys::kA, 0x1E61}, Typed{"Shift a", kShift, keys::kA, 0x1E41},
        Typed{"Caps a", bda::kCapsLock, keys::kA, 0x1E41},
        Typed{"Caps Shift a", bda::kCapsLock | kShift, keys::kA, 0x1E61},
        Typed{"Ctrl a", bda::kCtrl, keys::kA, 0x1E01}, Typed{"Alt a", bda::kAlt, keys::kA, 0x1E00},
        Typed{"1", 0, keys::kDigit1, 0x0231}, Typed{"!", kShift, keys::kDigit1, 0x0221},
        Typed{"Esc", 0, keys::kEsc, 0x011B}, Typed{"Enter", 0, keys::kEnter, 0x1C0D},
        Typed{"grey Enter", 0, keys::kPadEnter, 0x1C0D},
        Typed{"grey /", 0, keys::kPadSlash, 0x352F}, Typed{"Space", 0, keys::kSpace, 0x3920},
        Typed{"F1", 0, keys::kF1, 0x3B00}, Typed{"F4", 0, keys::kF4, 0x3E00},
        Typed{"F10", 0, keys::kF10, 0x4400}, Typed{"Shift F1", kShift, keys::kF1, 0x5400},
        Typed{"Shift F10", kShift, keys::kF10, 0x5D00},
        Typed{"Ctrl F1", bda::kCtrl, keys::kF1, 0x5E00}, Typed{"grey Up", 0, keys::kUp, 0x4800},
        Typed{"grey Up with Num Lock", kNum, keys::kUp, 0x4800},
        Typed{"grey Left", 0, keys::kLeft, 0x4B00}, Typed{"grey Right", 0, keys::kRight, 0x4D00},
        Typed{"grey Down", 0, keys::kDown, 0x5000}, Typed{"grey Home", 0, keys::kHome, 0x4700},
        Typed{"grey End", 0, keys::kEnd, 0x4F00}, Typed{"grey PgUp", 0, keys::kPageUp, 0x4900},
        Typed{"grey PgDn", 0, keys::kPageDown, 0x5100},
        Typed{"pad 7 cursor", 0, keys::kPad7, 0x4700},
        Typed{"pad 7 Num Lock", kNum, keys::kPad7, 0x4737},
        Typed{"pad 1 Num Lock", kNum, keys::kPad1, 0x4F31},
        Typed{"pad 9 Num Lock", kNum, keys::kPad9, 0x4939},
        Typed{"pad 3 Num Lock", kNum, keys::kPad3, 0x5133},
        Typed{"pad 7 Num Lock Shift", kNum | kShift, keys::kPad7, 0x4700},
        Typed{"pad 7 Shift", kShift, keys::kPad7, 0x4737}, Typed{"pad 5 cursor", 0, keys::kPad5, 0},
        Typed{"pad minus", 0, keys::kPadMinus, 0x4A2D},
        Typed{"Shift alone", 0, keys::kLeftShift, 0}),
    [](const ::testing::TestParamInfo<Typed>& param_info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "Shift a" becomes "Shift_a"
      // and "!" becomes "_".
      for (const char* p = param_info.param.name; *p; ++p)
        name += std::isalnum(*p) ? *p : '_';
      return name;
    });

TEST(BiosKeyboard, ShiftHeldWhileTyping) {
  Machine m(TimeBase::kVirtual);
  m.keyboard().PressKey(keys::kLeftShift);
  m.keyboard().StrokeKey(keys::kF1);
  // The release is queued between the two strokes, so the flag must change in step with the keys
  // and not when they are read.
  m.keyboard().ReleaseKey(keys::kLeftShift);
  m.keyboard().StrokeKey(keys::kF1);
  Settle(m);
  EXPECT_EQ(ReadKey(m), 0x5400);
  EXPECT_EQ(ReadKey(m), 0x3B00);
  EXPECT_EQ(m.bios_data().keyboard_flags() & kShift, 0);
}

TEST(BiosKeyboard, NumLockKeyTogglesTheFlagOncePerPress) {
  Machine m(TimeBase::kVirtual);
  m.keyboard().PressKey(keys::kNumLock);
  m.keyboard().PressKey(keys::kNumLock);  // held: repeat does not toggle
  m.keyboard().ReleaseKey(keys::kNumLock);
  Settle(m);
  EXPECT_EQ(m.bios_data().keyboard_flags() & kNum, kNum);
  // The first pad 8 comes with Num Lock on and gives '8' (0x38); the second comes after it is
  // switched off and gives the cursor word 0x4800.
  m.keyboard().StrokeKey(keys::kPad8);
  m.keyboard().StrokeKey(keys::kNumLock);
  m.keyboard().StrokeKey(keys::kPad8);
  Settle(m);
  EXPECT_EQ(m.bios_data().keyboard_flags() & kNum, 0);
  EXPECT_EQ(ReadKey(m), 0x4838);
  EXPECT_EQ(ReadKey(m), 0x4800);
}

TEST(BiosKeyboard, KeyStatusPeeksWithoutRemoving) {
  Machine m(TimeBase::kVirtual);
  CpuRegisters regs;
  // Service 1 reports an empty buffer in the zero flag and returns at once.
  regs.ax = 0x0100;
  m.CallBios(0x16, regs);
  EXPECT_TRUE(regs.zero_flag);
  m.keyboard().StrokeKey(keys::kEsc);
  Settle(m);
  // The service number is loaded again because AX also carries the key back.
  regs.ax = 0x0100;
  m.CallBios(0x16, regs);
  EXPECT_FALSE(regs.zero_flag);
  EXPECT_EQ(regs.ax, 0x011B);
  // The key is still there after the peek, and this read is what removes it.
  EXPECT_EQ(ReadKey(m), 0x011B);
  regs.ax = 0x0100;
  m.CallBios(0x16, regs);
  EXPECT_TRUE(regs.zero_flag);
}

TEST(BiosKeyboard, ShiftStateService) {
  Machine m(TimeBase::kVirtual);
  m.bios_data().set_keyboard_flags(0x24);
  CpuRegisters regs;
  regs.ax = 0x0200;
  m.CallBios(0x16, regs);
  EXPECT_EQ(regs.ax & 0xFF, 0x24);
}

TEST(BiosKeyboard, ReadKeyWaitsAsMachineTimePassesForAScriptedKey) {
  Machine m(TimeBase::kVirtual);
  // Puts a bound on virtual time, since ReadKey would wait on if the key never came.
  m.SetVirtualTimeLimit(60 * kNanosPerSecond);
  int idle_passes = 0;
  m.AddIdleHook([&idle_passes] { ++idle_passes; });
  ScriptedKeys script(m, {{5 * kNanosPerSecond, keys::kEsc}});
  EXPECT_EQ(ReadKey(m), 0x011B);
  EXPECT_GE(m.Now(), 5 * kNanosPerSecond);
  // The key must be delivered soon after its time; 10 ms leaves room for sending and handling it.
  EXPECT_LT(m.Now(), 5 * kNanosPerSecond + 10 * kNanosPerMilli);
  EXPECT_GT(idle_passes, 0);  // window events were pumped meanwhile
}

TEST(BiosKeyboard, ReadKeyWithInterruptsDisabledStillGetsTheKey) {
  Machine m(TimeBase::kVirtual);
  m.SetVirtualTimeLimit(60 * kNanosPerSecond);
  ScriptedKeys script(m, {{kNanosPerSecond, keys::kEnter}});
  // The caller's interrupts are off while the key still has to arrive. The service must return it
  // all the same and leave the flag off, as it found it.
  m.DisableInterrupts();
  EXPECT_EQ(ReadKey(m), 0x1C0D);
  EXPECT_FALSE(m.interrupts_enabled());
}

TEST(ScriptedKeys, WhenFreeEntriesWaitForTheProgramToTakeTheKey) {
  Machine m(TimeBase::kVirtual);
  m.SetVirtualTimeLimit(60 * kNanosPerSecond);
  ScriptedKeys script(m, {{kWhenKeyboardFree, keys::kA}, {kWhenKeyboardFree, keys::kS}});
  // Two seconds are far more than two strokes need, so a count of 1 shows that the script is
  // waiting and not merely slow.
  m.IdleUntil(2 * kNanosPerSecond);
  EXPECT_EQ(script.KeysTyped(), 1u);  // the S waits for the A to be read
  EXPECT_EQ(m.bios_data().PeekKey(), 0x1E61);
  EXPECT_EQ(ReadKey(m), 0x1E61);
  // The second key is typed only once the first has been read, so this call has to wait for it.
  EXPECT_EQ(ReadKey(m), 0x1F73);
  EXPECT_TRUE(script.Done());
}

TEST(ScriptedKeys, TextIsTypedWithShiftWhereNeeded) {
  Machine m(TimeBase::kVirtual);
  m.SetVirtualTimeLimit(60 * kNanosPerSecond);
  ScriptedKeys script(m, {});
  script.AddText("aB!");
  // The low byte is the character. 'B' and '!' come out right only if the script holds Shift for
  // them and lets it go again after.
  EXPECT_EQ(ReadKey(m) & 0xFF, 'a');
  EXPECT_EQ(ReadKey(m) & 0xFF, 'B');
  EXPECT_EQ(ReadKey(m) & 0xFF, '!');
}

}  // namespace
}  // namespace orvex::pc
