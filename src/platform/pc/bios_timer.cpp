/*
 * Advances the tick count in the BIOS data area from an interrupt handler that finds its machine
 * through the context pointer.
 */
#include "platform/pc/bios_timer.h"

#include "platform/pc/bios_data_area.h"
#include "platform/pc/pic8259.h"

namespace orvex::pc {

namespace {

void BiosTimerInterrupt(void* context) {
  Machine& machine = *static_cast<Machine*>(context);
  BiosDataArea& data = machine.bios_data();
  std::uint32_t ticks = data.tick_count() + 1;
  // A count of 1573039 becomes 1573040 here and is stored as 0.
  if (ticks >= bda::kTicksPerDay) {
    ticks = 0;
    data.set_midnight_flag(1);
  }
  data.set_tick_count(ticks);
  machine.Out8(pic::kCommandPort, pic::kNonSpecificEoi);
}

}  // namespace

InterruptHandler BiosTimerHandler(Machine& machine) {
  return {&BiosTimerInterrupt, &machine};
}

}  // namespace orvex::pc
