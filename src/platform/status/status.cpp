/*
 * Turns an errno value and a label into a failed Status.
 */
#include "platform/status/status.h"

#include <cstring>

namespace orvex {

Status Status::FromErrno(int error_number, std::string_view what) {
  std::string text(what);
  if (!text.empty()) text += ": ";
  text += std::strerror(error_number);
  // Zero becomes kFailed, as code 0 would mean success.
  return {error_number == 0 ? kFailed : error_number, std::move(text)};
}

}  // namespace orvex
