// Machine time: the one clock every device of the emulated PC runs on.
// Nanoseconds since the machine was built. On the host time base it follows
// the host's monotonic clock; on the virtual time base it only moves when the
// program spends time (a port access, a busy wait), so tests and recordings
// run as fast as the CPU allows and never sleep.
#pragma once

#include <cstdint>
#include <limits>

namespace orvex::pc {

using MachineTime = std::int64_t;  // nanoseconds

inline constexpr MachineTime kNever = std::numeric_limits<MachineTime>::max();
inline constexpr MachineTime kNanosPerMicro = 1000;
inline constexpr MachineTime kNanosPerMilli = 1000 * kNanosPerMicro;
inline constexpr MachineTime kNanosPerSecond = 1000 * kNanosPerMilli;

enum class TimeBase { kHost, kVirtual };

}  // namespace orvex::pc
