// Registration, detection through the video BIOS, the modes and the graph
// results.
#include <gtest/gtest.h>

#include "graph_fixture.h"
#include "platform/vga/registers.h"

namespace orvex::graph {
namespace {

// One card and what detection should make of it. A negative driver is a graph result, and then the
// mode is not compared.
struct DetectCase {
  const char* name;
  vga::CardKind kind;
  unsigned memory_kb;
  int driver;
  int mode;
};

class DetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, AsksTheVideoBiosWhatCardThereIs) {
  const DetectCase& c = GetParam();
  // The card differs from case to case, so the test builds its own machine instead of using
  // GraphTest.
  pc::Machine machine(pc::TimeBase::kVirtual);
  vga::VgaCard card(machine, c.kind, c.memory_kb);
  pc::SetActiveMachine(&machine);
  // The kernel state is shared by the whole program, so it is reset to keep an earlier test's mode
  // or result out.
  Kernel() = KernelState{};
  // No case expects -100, so an output that DetectGraph leaves alone fails the comparison.
  int driver = -100;
  int mode = -100;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, c.driver);
  if (c.driver >= 0) {
    EXPECT_EQ(mode, c.mode);
  }
  // Without a card the same code comes back twice, in the driver and as the graph result.
  EXPECT_EQ(GraphResult(), c.driver >= 0 ? grOk : grNotDetected);
  // The machine is a local object, so the global pointer must be dropped before it goes out of
  // scope.
  pc::SetActiveMachine(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, DetectTest,
    ::testing::Values(DetectCase{"Vga", vga::CardKind::kVga, 256, kVgaDriver, kMode640x800Vga},
                      DetectCase{"Ega", vga::CardKind::kEga, 256, kEgaDriver, kMode640x800Ega},
                      DetectCase{"Ega128", vga::CardKind::kEga, 128, kEgaDriver, kMode640x800Ega},
                      DetectCase{"Ega64", vga::CardKind::kEga, 64, kEga64Driver, kMode640x800Ega},
                      DetectCase{"None", vga::CardKind::kNone, 256, grNotDetected, 0}),
    [](const ::testing::TestParamInfo<DetectCase>& param_info) { return param_info.param.name; });

class DriverTest : public GraphTest {};

TEST_F(DriverTest, InitGraphEntersThe640x800PageOnAVga) {
  // Offset 63999 is the last byte of the 64000-byte page, so finding 0 there later shows that
  // clearing reaches the end.
  card_.memory().SetPlaneByte(2, 63999, 0xFF);  // left over from before
  ASSERT_EQ(Open(), grOk);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 799);
  EXPECT_EQ(GetMaxColor(), 15);
  // The BIOS mode is the 480-line one even though the page has 800 rows.
  EXPECT_EQ(card_.video_mode(), vga::kModeVga640x480);
  EXPECT_EQ(card_.memory().PlaneByte(2, 63999), 0);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetX(), 0);
  CloseGraph();
  EXPECT_EQ(card_.video_mode(), vga::kModeText80x25);
}

TEST_F(DriverTest, WithoutRegistrationThereIsNoDriverToLoad) {
  int driver = kDetect;
  int mode = 0;
  // RegisterBgiDriver has not been called here, so InitGraph fails even though the machine has a
  // VGA card.
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, grFileNotFound);
  EXPECT_EQ(GraphResult(), grFileNotFound);
  EXPECT_EQ(GraphResult(), grOk);  // reading the result resets it
  EXPECT_EQ(card_.video_mode(), vga::kModeText80x25);
}

// A requested driver and mode on a given card, with the graph result and the BIOS mode expected
// afterwards.
struct InitCase {
  const char* name;
  vga::CardKind kind;
  unsigned memory_kb;
  int driver;
  int mode;
  int result;
  std::uint8_t bios_mode;
};

class InitTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitTest, ChecksDriverModeAndCard) {
  const InitCase& c = GetParam();
  pc::Machine machine(pc::TimeBase::kVirtual);
  vga::VgaCard card(machine, c.kind, c.memory_kb);
  pc::SetActiveMachine(&machine);
  // The reset also removes an earlier registration, so the driver must be registered after it.
  Kernel() = KernelState{};
  RegisterBgiDriver();
  int driver = c.driver;
  int mode = c.mode;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), c.result);
  // The mode is read before CloseGraph, which goes back to text mode and would hide a wrong mode
  // change. A refused request must leave the card in mode 3.
  EXPECT_EQ(card.video_mode(), c.bios_mode);
  if (c.result != grOk) {
    // On failure the caller's driver variable is overwritten with the error code, so it can't be
    // reused for another try.
    EXPECT_EQ(driver, c.result);
  }
  // Closing has to come while the machine is still active, as it sets the card's video mode. It
  // also runs after a refused InitGraph.
  CloseGraph();
  pc::SetActiveMachine(nullptr);
}

// The rows separate a mode the driver doesn't offer (grInvalidMode) from a card that can't show it
// (grNotDetected). An EGA with 128 KB is detected with the 640 x 800 mode, yet InitGraph refuses
// it: four planes of 64000 bytes make 256000, more than the card has.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitTest,
    ::testing::Values(
        InitCase{"EgaMode", vga::CardKind::kEga, 256, kEgaDriver, kMode640x800Ega, grOk, 0x10},
        InitCase{"EgaModeOnVga", vga::CardKind::kVga, 256, kEgaDriver, kMode640x800Ega, grOk, 0x10},
        InitCase{"VgaModeOnEga", vga::CardKind::kEga, 256, kVgaDriver, kMode640x800Vga,
                 grNotDetected, 3},
        InitCase{"VgaModeWithEgaDriver", vga::CardKind::kVga, 256, kEgaDriver, kMode640x800Vga,
                 grInvalidMode, 3},
        InitCase{"Mode640x200", vga::CardKind::kVga, 256, kVgaDriver, kMode640x200Ega,
                 grInvalidMode, 3},
        InitCase{"EgaWith128Kb", vga::CardKind::kEga, 128, kEgaDriver, kMode640x800Ega,
                 grInvalidMode, 3},
        InitCase{"CgaDriver", vga::CardKind::kVga, 256, 1, 0, grInvalidDriver, 3},
        InitCase{"DetectNothing", vga::CardKind::kNone, 256, kDetect, 0, grNotDetected, 3}),
    [](const ::testing::TestParamInfo<InitCase>& param_info) { return param_info.param.name; });

TEST(GraphErrorMsgTest, GivesTheKernelsTexts) {
  EXPECT_EQ(GraphErrorMsg(grOk), "No error");
  EXPECT_EQ(GraphErrorMsg(grNoInitGraph), "(BGI) graphics not installed");
  EXPECT_EQ(GraphErrorMsg(grNotDetected), "Graphics hardware not detected");
  EXPECT_EQ(GraphErrorMsg(grFileNotFound), "Device driver file not found");
  EXPECT_EQ(GraphErrorMsg(grInvalidDriver), "Invalid device driver file");
  EXPECT_EQ(GraphErrorMsg(grNoLoadMem), "Not enough memory to load driver");
  EXPECT_EQ(GraphErrorMsg(grInvalidMode), "Invalid graphics mode for selected driver");
  EXPECT_EQ(GraphErrorMsg(grError), "Graphics error");
  // A code without a text of its own is shown as a number in the general message.
  EXPECT_EQ(GraphErrorMsg(-99), "Graphics error (-99)");
}

TEST(GetModeNameTest, NamesTheFourModes) {
  EXPECT_EQ(GetModeName(0), "640 x 200 EGA");
  EXPECT_EQ(GetModeName(1), "640 x 800 EGA");
  EXPECT_EQ(GetModeName(2), "640 x 800 VGA");
  EXPECT_EQ(GetModeName(3), "640 X 800 EGA MONO");
  // A number past the last mode gives an empty name.
  EXPECT_EQ(GetModeName(4), "");
}

TEST_F(DriverTest, DrawingOutsideGraphicsModeIsRefused) {
  // Drawing is tried both before graphics mode is entered and after it is left, since closing must
  // bring the refusal back.
  Bar(0, 0, 10, 10);
  EXPECT_EQ(GraphResult(), grNoInitGraph);
  ASSERT_EQ(Open(), grOk);
  CloseGraph();
  Bar(0, 0, 10, 10);
  EXPECT_EQ(GraphResult(), grNoInitGraph);
  EXPECT_EQ(card_.memory().Cell(0), 0u);
}

TEST_F(DriverTest, PaletteRegistersGoThroughTheAttributeControllerAndKeepTheDisplayOn) {
  ASSERT_EQ(Open(), grOk);
  SetPalette(4, 0x38);
  EXPECT_EQ(card_.attribute().Register(4), 0x38);
  // On a VGA the attribute controller's index port also holds the bit that keeps the picture on,
  // so a palette write that left it out would blank the screen.
  EXPECT_TRUE(card_.attribute().display_enabled());
  EXPECT_EQ(GraphResult(), grOk);
  // 16 and 64 are the first values outside the ranges: registers run 0..15 and colours 0..63.
  SetPalette(16, 1);
  EXPECT_EQ(GraphResult(), grError);
  SetPalette(1, 64);
  EXPECT_EQ(GraphResult(), grError);
  // The refused write left the register at its earlier value.
  EXPECT_EQ(card_.attribute().Register(1), 0x01);
}

TEST_F(DriverTest, SettingAllPaletteRegistersWaitsForNoRetrace) {
  ASSERT_EQ(Open(), grOk);
  const pc::MachineTime before = machine_.Now();
  for (int i = 0; i < 16; ++i)
    SetPalette(i, i);
  // Virtual time moves with port accesses, so 16 calls of 4 accesses account for exactly 64 access
  // costs. Any wait for retrace would add to that.
  EXPECT_EQ(machine_.Now() - before, 16 * 4 * pc::Machine::kPortAccessCost);
}

TEST_F(DriverTest, RgbPaletteSetsTheDacRegister) {
  ASSERT_EQ(Open(), grOk);
  // The number selects the DAC entry itself, and 63 is the top of the DAC's six-bit range.
  SetRgbPalette(9, 10, 20, 63);
  EXPECT_EQ(card_.dac().Entry(9), (vga::DacEntry{10, 20, 63}));
}

}  // namespace
}  // namespace orvex::graph
