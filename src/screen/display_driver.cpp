// Display driver registration, card detection, and entering and leaving the
// 640 x 800 16-colour page with its shared values and palette.
#include "screen/display_driver.h"

#include <array>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "screen/display_ports.h"
#include "screen/display_window.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

constexpr std::uint8_t kVideoBios = 0x10;
constexpr std::uint16_t kEgaInformation = 0x1200;  // AH = 12h
constexpr std::uint16_t kEgaInformationBl = 0x10;  // BL = 10h
constexpr std::uint8_t kEgaMemory256K = 3;
constexpr std::uint16_t kSetPaletteRegister = 0x1000;  // AX = 1000h
constexpr std::uint16_t kGetVideoMode = 0x0F00;        // AH = 0Fh

constexpr int kOpenSettleMs = 1000;
constexpr int kCloseSettleMs = 1200;

// The geometry of one display kind.
struct DisplayGeometry {
  std::int16_t split_line;
  int screen_lines;
  double capture_aspect;
};
constexpr DisplayGeometry kEgaGeometry{339, 350, 0.546};
constexpr DisplayGeometry kVgaGeometry{469, 480, 0.75};
constexpr double kPrintAspect24Pin = 0.75;

// EGA shows the picture in four greys: palette registers 0-3, 4-7, 8-11 and
// 12-15 take black, dark grey, light grey and white.
constexpr std::uint8_t kEgaGreys[4] = {0x00, 0x38, 0x07, 0x3F};
// A palette register value is rgbRGB: bits 0-2 add two thirds of blue,
// green and red, bits 3-5 one third; on the 0..63 scale of a palette entry.
constexpr int kEgaPrimaryLevel = 42;
constexpr int kEgaSecondaryLevel = 21;
constexpr int kEgaSecondaryShift = 3;

std::uint8_t EgaIntensity(std::uint8_t value, int primary_bit) {
  return static_cast<std::uint8_t>(((value >> primary_bit) & 1) * kEgaPrimaryLevel +
                                   ((value >> (primary_bit + kEgaSecondaryShift)) & 1) *
                                       kEgaSecondaryLevel);
}

// The colour a palette register value shows, so that the palette the
// savers write holds the greys of the screen.
RgbEntry EgaRegisterColour(std::uint8_t value) {
  return {EgaIntensity(value, 2), EgaIntensity(value, 1), EgaIntensity(value, 0)};
}

void SetGeometry() {
  const bool ega = DisplayKind == graph::kEgaDriver;
  const DisplayGeometry& g = ega ? kEgaGeometry : kVgaGeometry;
  ImageLeft = kImageLeft;
  ImageTop = kImageTop;
  SplitLine = g.split_line;
  MaxOriginY = static_cast<std::uint16_t>(graph::GetMaxY() + 1 - g.screen_lines);
  CaptureAspect = g.capture_aspect;
  PrintAspect = (!ega && TheReceiverParams.Printer24Pin) ? kPrintAspect24Pin : 1.0;
}

void SetEgaGreys() {
  for (std::size_t i = 0; i < CurrentPalette.size(); ++i)
    CurrentPalette[i] = EgaRegisterColour(kEgaGreys[i / 4]);
  for (int reg = 0; reg < kPaletteColours; ++reg) {
    pc::CpuRegisters regs;
    regs.ax = kSetPaletteRegister;
    regs.bx = static_cast<std::uint16_t>(reg | (kEgaGreys[reg / 4] << 8));
    pc::ActiveMachine().CallBios(kVideoBios, regs);
  }
}

constexpr RgbPalette MakeGreys(const std::array<std::uint8_t, kPaletteColours>& levels) {
  RgbPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = {levels[i], levels[i], levels[i]};
  return palette;
}

}  // namespace

const RgbPalette FixedBlackWhitePalette =
    MakeGreys({0, 0, 0, 0, 0, 0, 12, 24, 36, 48, 63, 63, 63, 63, 63, 63});

int RegisterDisplayDriver() {
  const int result = graph::RegisterBgiDriver();
  DisplayKind = 0;
  DisplayMode = 0;
  ImageLines = 0;
  return result;
}

std::string DriverErrorText(int result) {
  return "Error registering driver : " + graph::GraphErrorMsg(result);
}

std::int16_t DetectDisplay() {
  int driver = graph::kDetect;
  int mode = 0;
  graph::DetectGraph(driver, mode);
  DisplayKind = static_cast<std::int16_t>(driver);
  DisplayMode = static_cast<std::int16_t>(mode);
  if (driver == graph::kEgaDriver) {
    pc::CpuRegisters regs;
    regs.ax = kEgaInformation;
    regs.bx = kEgaInformationBl;
    pc::ActiveMachine().CallBios(kVideoBios, regs);
    if ((regs.bx & 0xFF) != kEgaMemory256K) return graph::grNotDetected;
    DisplayMode = graph::kMode640x800Ega;
    return 0;
  }
  if (driver == graph::kVgaDriver) {
    DisplayMode = graph::kMode640x800Vga;
    return 0;
  }
  return graph::grNotDetected;
}

std::int16_t OpenScreenImage() {
  console::TheConsole().Clear();  // the run time's ClrScr
  DetectDisplay();
  int driver = DisplayKind;
  int mode = DisplayMode;
  graph::InitGraph(driver, mode, "");
  // Without graphics mode there is no page to set up; the caller sees the
  // kernel's result and ends its episode.
  if (const int init_result = graph::GraphResult(); init_result != graph::grOk) {
    return static_cast<std::int16_t>(init_result);
  }
  MaxColour = static_cast<std::int16_t>(graph::GetMaxColor());
  SetGeometry();
  graph::ClearDevice();
  for (int i = 0; i <= MaxColour; ++i)
    graph::SetPalette(i, i);
  if (DisplayKind == graph::kEgaDriver) {
    SetEgaGreys();
  } else {
    CurrentPalette =
        TheReceiverParams.BlackWhitePalette ? FixedBlackWhitePalette : TheSettings.ColourPalette;
    ApplyPalette(CurrentPalette);
  }
  screen_ports::WaitMilliseconds(kOpenSettleMs);
  return static_cast<std::int16_t>(graph::GraphResult());
}

void CloseScreenImage() {
  graph::ClearDevice();
  SetDisplayOrigin(0, 0);
  SetSplitLine(kSplitOff);
  graph::CloseGraph();
  screen_ports::WaitMilliseconds(kCloseSettleMs);
}

void ApplyPalette(const RgbPalette& palette) {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    graph::SetRgbPalette(static_cast<int>(i), palette[i].red, palette[i].green, palette[i].blue);
  }
}

std::uint8_t GetVideoMode() {
  pc::CpuRegisters regs;
  regs.ax = kGetVideoMode;
  pc::ActiveMachine().CallBios(kVideoBios, regs);
  return static_cast<std::uint8_t>(regs.ax & 0xFF);
}

}  // namespace orvex
