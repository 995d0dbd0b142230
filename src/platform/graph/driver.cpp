// Registration, detection, entering and leaving the 640 x 800 modes, the
// graph result and its texts.
#include <array>

#include "platform/graph/graph.h"
#include "platform/graph/kernel_state.h"
#include "platform/pc/machine.h"

namespace orvex::graph {
namespace {

constexpr std::uint8_t kVideoInterrupt = 0x10;
constexpr std::uint16_t kReadDisplayCombination = 0x1A00;
constexpr std::uint8_t kCombinationSupported = 0x1A;
constexpr std::uint8_t kVgaMonoCombination = 0x07;
constexpr std::uint8_t kVgaColourCombination = 0x08;
constexpr std::uint16_t kAlternateSelect = 0x1200;
constexpr std::uint16_t kEgaInformation = 0x0010;
constexpr std::uint8_t kMonoMonitor = 0x01;
constexpr std::uint8_t kMemory64Kb = 0x00;
constexpr std::uint8_t kMemory256Kb = 0x03;
constexpr std::uint16_t kSetMode = 0x0000;
constexpr std::uint16_t kGetMode = 0x0F00;
constexpr std::uint8_t kBiosEga640x350 = 0x10;
constexpr std::uint8_t kBiosVga640x480 = 0x12;
constexpr std::uint8_t kBiosText80x25 = 0x03;
// The number RegisterBgiDriver reports for the EGAVGA driver.
constexpr int kEgaVgaDriverSlot = 1;
constexpr std::array<const char*, 4> kModeNames = {"640 x 200 EGA", "640 x 800 EGA",
                                                   "640 x 800 VGA", "640 X 800 EGA MONO"};

// The defaults describe a machine without a card, which CheckMode answers with grNotDetected for a
// valid driver and mode. memory_code means something only while ega is true.
struct CardInfo {
  bool vga = false;
  bool ega = false;
  bool mono = false;
  std::uint8_t memory_code = 0;
};

std::uint8_t Low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}
std::uint8_t High(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}

// Two BIOS calls build the answer: the display combination settles VGA, then the EGA information
// call settles EGA, monitor and memory. With no active machine the default CardInfo comes back, so
// detection fails instead of reaching for a machine that is not there.
CardInfo AskBios() {
  CardInfo info;
  if (!pc::HasActiveMachine()) return info;
  pc::Machine& machine = pc::ActiveMachine();
  pc::CpuRegisters regs;
  regs.ax = kReadDisplayCombination;
  machine.CallBios(kVideoInterrupt, regs);
  const std::uint8_t combination = Low(regs.bx);
  // AL goes in as 00h, so a BIOS that ignores the call fails the 1Ah test whatever BL holds.
  info.vga = Low(regs.ax) == kCombinationSupported &&
             (combination == kVgaColourCombination || combination == kVgaMonoCombination);
  regs = {};
  regs.ax = kAlternateSelect;
  regs.bx = kEgaInformation;
  machine.CallBios(kVideoInterrupt, regs);
  // The call leaves BL as it was when no EGA answers.
  info.ega = info.vga || Low(regs.bx) != Low(kEgaInformation);
  if (info.ega) {
    info.mono = High(regs.bx) == kMonoMonitor;
    info.memory_code = Low(regs.bx);
  }
  if (info.vga) info.memory_code = kMemory256Kb;
  return info;
}

std::uint8_t CurrentBiosMode() {
  pc::CpuRegisters regs;
  regs.ax = kGetMode;
  pc::ActiveMachine().CallBios(kVideoInterrupt, regs);
  return Low(regs.ax);
}

// Confirms the switch by reading the mode back: after AX = 0012h goes in, mode 12h must come back
// in AL. Needs an active machine, which it does not check itself.
bool SetBiosMode(std::uint8_t mode) {
  pc::CpuRegisters regs;
  regs.ax = static_cast<std::uint16_t>(kSetMode | mode);
  pc::ActiveMachine().CallBios(kVideoInterrupt, regs);
  return CurrentBiosMode() == mode;
}

// Why mode `mode` of driver `driver` cannot run on this card; grOk if it can.
int CheckMode(int driver, int mode, const CardInfo& card) {
  // Driver numbers 4 and 5, which DetectGraph can produce, end here, so a detected 64 KB or
  // monochrome EGA makes InitGraph fail with grInvalidDriver.
  if (driver != kEgaDriver && driver != kVgaDriver) return grInvalidDriver;
  if (mode != kMode640x800Ega && !(mode == kMode640x800Vga && driver == kVgaDriver))
    return grInvalidMode;
  if (mode == kMode640x800Vga ? !card.vga : !card.ega) return grNotDetected;
  // One plane of the page takes 80 x 800 = 64000 bytes, so four planes need 256000 and only the
  // 256 KB code passes.
  if (card.mono || card.memory_code != kMemory256Kb) return grInvalidMode;  // no room for the page
  return grOk;
}

void Fail(int& driver, int code) {
  SetResult(code);
  driver = code;
}

}  // namespace

int RegisterBgiDriver() {
  Kernel().registered = true;
  return kEgaVgaDriverSlot;
}

void DetectGraph(int& driver, int& mode) {
  const CardInfo card = AskBios();
  mode = 0;
  if (card.vga) {
    driver = kVgaDriver;
    mode = kMode640x800Vga;
  } else if (card.ega) {
    // The monitor is tested before the memory, so a monochrome EGA with 64 KB is reported as
    // monochrome.
    driver = card.mono                         ? kEgaMonoDriver
             : card.memory_code == kMemory64Kb ? kEga64Driver
                                               : kEgaDriver;
    mode = card.mono ? kMode640x800EgaMono : kMode640x800Ega;
  } else {
    driver = grNotDetected;
    SetResult(grNotDetected);
  }
}

void InitGraph(int& driver, int& mode, std::string_view /*driver_path*/) {
  KernelState& kernel = Kernel();
  if (!kernel.registered) return Fail(driver, grFileNotFound);
  if (driver == kDetect) {
    DetectGraph(driver, mode);
    if (driver < 0) return Fail(driver, grNotDetected);
  }
  // The card is asked about again even after detection, since a caller may also name driver and
  // mode itself.
  const int problem = CheckMode(driver, mode, AskBios());
  if (problem != grOk) return Fail(driver, problem);
  if (!SetBiosMode(mode == kMode640x800Vga ? kBiosVga640x480 : kBiosEga640x350))
    return Fail(driver, grNotDetected);
  // The old state is dropped only once the mode is set, so a failure above changes nothing in it
  // but the graph result. The fresh state has registered false, hence the line that sets it again,
  // and initialised is already true when ClearDevice runs.
  kernel = KernelState{};
  kernel.registered = true;
  kernel.initialised = true;
  kernel.driver = driver;
  kernel.mode = mode;
  ClearDevice();
  SetResult(grOk);
}

// Registration stays, so InitGraph can follow without another RegisterBgiDriver. A second call
// returns early, and the text mode is set only while a machine is still active.
void CloseGraph() {
  KernelState& kernel = Kernel();
  if (!kernel.initialised) return;
  kernel.initialised = false;
  if (pc::HasActiveMachine()) SetBiosMode(kBiosText80x25);
}

int GraphResult() {
  const int result = Kernel().result;
  SetResult(grOk);
  return result;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk:
      return "No error";
    case grNoInitGraph:
      return "(BGI) graphics not installed";
    case grNotDetected:
      return "Graphics hardware not detected";
    case grFileNotFound:
      return "Device driver file not found";
    case grInvalidDriver:
      return "Invalid device driver file";
    case grNoLoadMem:
      return "Not enough memory to load driver";
    case grInvalidMode:
      return "Invalid graphics mode for selected driver";
    case grError:
      return "Graphics error";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

std::string GetModeName(int mode) {
  // Checked before indexing: the table holds modes 0 to 3, so -1 or 4 gives an empty string.
  if (mode < 0 || mode >= static_cast<int>(kModeNames.size())) return "";
  return kModeNames[static_cast<std::size_t>(mode)];
}

int GetMaxX() {
  return Kernel().initialised ? kPageWidth - 1 : 0;
}
int GetMaxY() {
  return Kernel().initialised ? kPageHeight - 1 : 0;
}
int GetMaxColor() {
  return kMaxColour;
}

}  // namespace orvex::graph
