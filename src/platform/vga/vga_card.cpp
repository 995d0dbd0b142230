/*
 * Joins the parts of the card to the machine's ports, display memory window and video interrupt.
 * Port accesses are passed to the part that owns the port, and memory accesses combine the
 * graphics controller's decoded state with the sequencer's map mask. Port accesses other than
 * status reads are reported to the input status, which uses them to tell a tight polling loop from
 * ordinary use. The constructor registers the card and the destructor undoes it, so the card must
 * stay at one address in between.
 */
#include "platform/vga/vga_card.h"

#include <algorithm>

#include "platform/vga/registers.h"
#include "platform/vga/video_bios.h"

namespace orvex::vga {
namespace {

constexpr std::uint8_t kVideoInterrupt = 0x10;
constexpr std::uint8_t kAbsent = 0xFF;  // an unanswered ISA read
constexpr std::uint8_t kInputStatus0 = 0x00;

// Only an EGA honours the request. Clamping first guarantees at least one step, and the division
// then rounds down to whole steps.
unsigned CardMemoryKb(CardKind kind, unsigned requested) {
  if (kind != CardKind::kEga) return kFullMemoryKb;
  const unsigned clamped = std::clamp(requested, kMemoryStepKb, kFullMemoryKb);
  return clamped / kMemoryStepKb * kMemoryStepKb;
}

}  // namespace

// memory_ is sized from memory_kb_, so memory_kb_ has to be declared first in the class. Four
// planes share the total: 256 KB gives 65536 bytes each.
VgaCard::VgaCard(pc::Machine& machine, CardKind kind, unsigned memory_kb)
    : machine_(machine),
      kind_(kind),
      memory_kb_(CardMemoryKb(kind, memory_kb)),
      crtc_(kind == CardKind::kVga),
      graphics_(kind == CardKind::kVga),
      memory_(memory_kb_ * 1024 / kPlaneCount),
      input_status_(machine, TimingFor(kind)) {
  if (kind_ == CardKind::kNone) return;
  machine_.bus().Map(kFirstCardPort, kLastCardPort, this);
  machine_.bus().Map(kCrtcIndex, kCrtcData, this);
  machine_.bus().Map(kInputStatus1, kInputStatus1, this);
  machine_.MapMemory(kDisplayMemoryFirst, kDisplayMemoryLast, this);
  machine_.SetBiosService(kVideoInterrupt,
                          [this](pc::CpuRegisters& regs) { VideoBios(*this, regs); });
  SetVideoMode(*this, kModeText80x25);
}

VgaCard::~VgaCard() {
  // A card of kind kNone registered nothing, so it must not unmap what another device may hold
  // there.
  if (kind_ == CardKind::kNone) return;
  machine_.bus().Unmap(kFirstCardPort, kLastCardPort);
  machine_.bus().Unmap(kCrtcIndex, kCrtcData);
  machine_.bus().Unmap(kInputStatus1, kInputStatus1);
  machine_.MapMemory(kDisplayMemoryFirst, kDisplayMemoryLast, nullptr);
  machine_.SetBiosService(kVideoInterrupt, nullptr);
}

std::uint8_t VgaCard::ReadPort(pc::Port port) {
  // Handled before NoteOtherAccess, since a status read that marked itself as other access would
  // never count as polling.
  if (port == kInputStatus1) {
    attribute_.ResetFlipFlop();
    return input_status_.Read();
  }
  input_status_.NoteOtherAccess();
  switch (port) {
    case kAttributePort:
      return attribute_.ReadIndex();
    case kAttributeReadPort:
      return attribute_.ReadData();
    case kMiscOutputWrite:
      return kInputStatus0;
    case kSequencerIndex:
      return sequencer_.ReadIndex();
    case kSequencerData:
      return sequencer_.ReadData();
    case kDacPixelMask:
      return HasDac() ? dac_.ReadPixelMask() : kAbsent;
    case kDacReadIndex:
      return HasDac() ? dac_.ReadState() : kAbsent;
    case kDacWriteIndex:
      return HasDac() ? dac_.ReadWriteIndex() : kAbsent;
    case kDacData:
      return HasDac() ? dac_.ReadData() : kAbsent;
    case kMiscOutputRead:
      // Without a DAC the register can be written but not read back.
      return HasDac() ? misc_output_ : kAbsent;
    case kGraphicsIndex:
      return graphics_.ReadIndex();
    case kGraphicsData:
      return graphics_.ReadData();
    case kCrtcIndex:
      return crtc_.ReadIndex();
    case kCrtcData:
      return crtc_.ReadData();
    default:
      return kAbsent;
  }
}

void VgaCard::WritePort(pc::Port port, std::uint8_t value) {
  // Counts for 3DAh too: a feature control write ends a run of polls although nothing is stored.
  input_status_.NoteOtherAccess();
  // The graphics controller first: the fast pixel writes use nothing else.
  if (port == kGraphicsData) return graphics_.WriteData(value);
  if (port == kGraphicsIndex) return graphics_.WriteIndex(value);
  switch (port) {
    case kAttributePort:
      attribute_.Write(value);
      break;
    case kMiscOutputWrite:
      misc_output_ = value;
      break;
    case kSequencerIndex:
      sequencer_.WriteIndex(value);
      break;
    case kSequencerData:
      sequencer_.WriteData(value);
      break;
    case kDacPixelMask:
      if (HasDac()) dac_.WritePixelMask(value);
      break;
    case kDacReadIndex:
      if (HasDac()) dac_.WriteReadIndex(value);
      break;
    case kDacWriteIndex:
      if (HasDac()) dac_.WriteWriteIndex(value);
      break;
    case kDacData:
      if (HasDac()) dac_.WriteData(value);
      break;
    case kCrtcIndex:
      crtc_.WriteIndex(value);
      break;
    case kCrtcData:
      crtc_.WriteData(value);
      break;
    default:
      break;  // feature control and the rest: not modelled
  }
}

std::uint8_t VgaCard::ReadByte(std::uint32_t linear) {
  const PlaneOperation& op = graphics_.operation();
  // With A0000h not mapped, the read also leaves the latches as they were.
  if (!op.maps_a0000) return kAbsent;
  return memory_.Read(linear - kDisplayMemoryFirst, op);
}

void VgaCard::WriteByte(std::uint32_t linear, std::uint8_t value) {
  const PlaneOperation& op = graphics_.operation();
  if (!op.maps_a0000) return;
  // Offsets count from A0000h; DisplayMemory wraps them when an EGA's planes are smaller than the
  // window.
  memory_.Write(linear - kDisplayMemoryFirst, value, op, sequencer_.map_mask());
}

}  // namespace orvex::vga
