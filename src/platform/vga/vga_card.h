// The EGA or VGA card of the emulated PC: its ports (3C0h to 3CFh, the CRT
// controller at 3D4h/3D5h, input status at 3DAh), its display memory window
// at A0000h to AFFFFh and its BIOS (int 10h). The register blocks are
// separate objects whose state tests and the renderer read directly.
//
// A card of kind kNone stands for a PC without an EGA or VGA: it maps
// nothing and offers no video BIOS, so detection finds nothing.
// The card unmaps itself when it is destroyed.
#pragma once

#include <cstdint>

#include "platform/pc/machine.h"
#include "platform/vga/attribute_controller.h"
#include "platform/vga/card_kind.h"
#include "platform/vga/crt_controller.h"
#include "platform/vga/dac.h"
#include "platform/vga/display_memory.h"
#include "platform/vga/graphics_controller.h"
#include "platform/vga/input_status.h"
#include "platform/vga/sequencer.h"

namespace orvex::vga {

class VgaCard final : public pc::IoDevice, public pc::MemoryDevice {
 public:
  // `memory_kb` matters for an EGA only (64, 128, 192 or 256; other values
  // are rounded down to a step of 64 within that range); a VGA has 256 KB.
  VgaCard(pc::Machine& machine, CardKind kind, unsigned memory_kb = kFullMemoryKb);
  ~VgaCard() override;
  VgaCard(const VgaCard&) = delete;
  VgaCard& operator=(const VgaCard&) = delete;

  CardKind kind() const { return kind_; }
  bool is_vga() const { return kind_ == CardKind::kVga; }
  unsigned memory_kb() const { return memory_kb_; }
  pc::Machine& machine() { return machine_; }

  Sequencer& sequencer() { return sequencer_; }
  const Sequencer& sequencer() const { return sequencer_; }
  CrtController& crtc() { return crtc_; }
  const CrtController& crtc() const { return crtc_; }
  GraphicsController& graphics() { return graphics_; }
  const GraphicsController& graphics() const { return graphics_; }
  AttributeController& attribute() { return attribute_; }
  const AttributeController& attribute() const { return attribute_; }
  Dac& dac() { return dac_; }
  const Dac& dac() const { return dac_; }
  DisplayMemory& memory() { return memory_; }
  const DisplayMemory& memory() const { return memory_; }
  const InputStatus& input_status() const { return input_status_; }

  std::uint8_t misc_output() const { return misc_output_; }
  void set_misc_output(std::uint8_t value) { misc_output_ = value; }
  // The BIOS's current video mode (int 10h AH = 0Fh).
  std::uint8_t video_mode() const { return video_mode_; }
  void set_video_mode(std::uint8_t mode) { video_mode_ = mode; }

  std::uint8_t ReadPort(pc::Port port) override;
  void WritePort(pc::Port port, std::uint8_t value) override;
  std::uint8_t ReadByte(std::uint32_t linear) override;
  void WriteByte(std::uint32_t linear, std::uint8_t value) override;

 private:
  bool HasDac() const { return kind_ == CardKind::kVga; }

  pc::Machine& machine_;
  CardKind kind_;
  unsigned memory_kb_;
  Sequencer sequencer_;
  CrtController crtc_;
  GraphicsController graphics_;
  AttributeController attribute_;
  Dac dac_;
  DisplayMemory memory_;
  InputStatus input_status_;
  std::uint8_t misc_output_ = 0;
  std::uint8_t video_mode_ = kModeText80x25;
};

}  // namespace orvex::vga
