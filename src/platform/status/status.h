// What an operation at the Linux edge of the system reports: a file, a
// device, a library, a line of text from the operator or the wiring.
// Success, or a failure with its words for the operator and, where the
// system gave one, the errno value. The station's own 16-bit result codes
// (I/O results, the picture commands' codes) stay where the station
// defines them; this is what lies beside them.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

struct Status {
  // A failure that no system call reported (a bad line of text, a library
  // that refused): its code.
  static constexpr int kFailed = -1;

  // 0 for success; the errno value of a failed system call; else kFailed.
  int code = 0;
  // Empty on success; else what failed, in words ("chart.wav: No such file
  // or directory").
  std::string text;

  bool ok() const { return code == 0; }
  explicit operator bool() const { return ok(); }
  bool operator==(const Status&) const = default;

  static Status Failed(std::string text) { return {kFailed, std::move(text)}; }
  // A failed system call: `what`, a colon and errno's words.
  static Status FromErrno(int error_number, std::string_view what);
};

}  // namespace orvex
