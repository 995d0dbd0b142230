// Whether the X display that $DISPLAY names answers, within a bound: opening
// a window on a display that accepts connections and never replies (an SSH
// login whose X forwarding is gone, a stopped server) waits for ever inside
// the window system's library. The probe connects as a client does (the
// display's Unix socket, or TCP port 6000 + n on another host), sends the
// connection set-up of the X protocol without credentials, and waits for the
// first bytes of any answer: refused, asking for credentials or accepted,
// the server is there.
#pragma once

#include <string>
#include <string_view>

#include "platform/status/status.h"

namespace orvex::display {

// A failure says what failed ("no X server at :3", "the X server at :3 does
// not answer").
Status XDisplayAnswers(std::string_view display, int timeout_ms);
// The set-up sent and the first answer awaited on a connection made.
bool XConnectionAnswers(int fd, int timeout_ms);

}  // namespace orvex::display
