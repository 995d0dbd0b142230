// Wait images: the station works through the schedule unattended. For each
// entry that is not yet past it counts down in the waiting dialog, captures
// the picture when fewer than ten seconds are left, and takes the entry out
// once the picture is saved; then it goes on with the next one. Abort, a
// refused start-tone question or a failed capture end the wait; the entry
// then stays.
#pragma once

#include <cstdint>
#include <functional>

namespace orvex {

class FaxApplication;

inline constexpr char kScheduleEmptyText[] = "\r\x03Schedule is empty !!!";
inline constexpr char kStartDetectionDisabledText[] = "\r\x03Start detection is disabled.";

// Command 112. `capture` is the scheduled capture (ScheduledCapture); it
// runs as the receiver commands do, with the wired source connected, and
// its result is reported from the scheduled capture's table. The pictures
// saved are told once the wait ends, however it ends.
void WaitForScheduledImages(FaxApplication& app, const std::function<std::uint16_t()>& capture);

}  // namespace orvex
