// Set clock (Options menu): the DOS date and time from the clock dialog.
// The station's DOS clock is the host's clock plus an offset of its own;
// setting it moves the offset for this run and never the host's clock.
#pragma once

namespace orvex {

class FaxApplication;

// A date DOS cannot hold (31-2-94, a year before 1980 or after 2099) is
// refused without a word and the time is still set; Cancel touches nothing.
void SetClockCommand(FaxApplication& app);

}  // namespace orvex
