/*
 * Builds picture file names: from the clock, by cutting to the length limit, or by expanding to a
 * full path.
 */
#include "files/image_name.h"

#include <cstdio>

#include "files/files_state.h"
#include "platform/dos/dos_clock.h"
#include "platform/dos/dos_path.h"

namespace orvex {

std::string MakeDefaultImageName() {
  const dos::DosDate date = dos::GetDate();
  const dos::DosTime time = dos::GetTime();
  char text[16];
  // The remainders hold each field to two digits, so the name is 8 characters and fits the 16-byte
  // buffer.
  std::snprintf(text, sizeof(text), "%02u%02u%02u%02u", date.day % 100u, date.month % 100u,
                time.hour % 100u, time.minute % 100u);
  return text;
}

std::string TakeImageName(std::string_view name) {
  return std::string(name.substr(0, kMaxImageNameLength));
}

}  // namespace orvex

namespace orvex {

std::string FullImageName(std::string_view name) {
  std::string full = dos::FExpand(name);
  if (full.size() > kMaxImageNameLength) return std::string(name);
  return full;
}

}  // namespace orvex
