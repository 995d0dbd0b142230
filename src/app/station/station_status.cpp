/*
 * Works out a one-line status from the text of the key menu, since that text is what tells the
 * screens apart. StationStatus feeds each result back as the next call's previous screen, so a
 * shared text keeps the last name found.
 */
#include "app/station/station_status.h"

#include <array>

#include "platform/text/tilde_text.h"
#include "platform/tv/cp437.h"
#include "screen/screen_state.h"

namespace orvex {
namespace {

struct ScreenPrefix {
  std::string_view prefix;
  std::string_view screen;
};

// The first matching prefix wins. Matching is done on the raw text, so a leading "~" belongs to
// the prefix.
constexpr std::array<ScreenPrefix, 13> kScreens = {{
    {"Capture Menu", "capture"},
    {"Waiting for the start signal", "capture"},
    {"Waiting for the phasing signal", "capture"},
    {"Skipping phasing lines", "capture"},
    {"Waiting for the next image", "capture"},
    {"Pan Menu", "pan menu"},
    {"Calib. Menu", "calibration"},
    {"View Menu", "viewer"},
    {"Zoom", "viewer, zoom"},
    {"Palette Menu", "palette editor"},
    {"~Please wait for saving palette", "palette editor"},
    {"Hard Copy Menu", "hard copy"},
    {"~Please wait for saving image", "saving"},
}};
constexpr std::string_view kLoading = "~Please wait for loading image";

}  // namespace

std::string_view ScreenOfKeyMenu(std::string_view key_menu, std::string_view previous) {
  for (const ScreenPrefix& s : kScreens) {
    if (key_menu.starts_with(s.prefix)) return s.screen;
  }
  if (key_menu.starts_with(kLoading)) return "loading";
  return previous;
}

// The "~" marks come out before the conversion from CP437 to UTF-8. An empty screen name reads
// "graphics".
std::string StatusLine(std::string_view screen, std::string_view key_menu, std::uint16_t lines) {
  std::string plain;
  for (const text::TildeRun& run : text::TildeRuns(key_menu))
    plain += run.text;
  std::string line(screen.empty() ? "graphics" : screen);
  line += ": ";
  line += tv::Cp437ToUtf8(plain);
  line += " | " + std::to_string(lines) + (lines == 1 ? " line" : " lines");
  return line;
}

std::string StationStatus::Line() {
  // The view returned may point into screen_ itself, so it is copied into a new string before the
  // assignment.
  screen_ = std::string(ScreenOfKeyMenu(ShownKeyMenu, screen_));
  return StatusLine(screen_, ShownKeyMenu, ImageLines);
}

}  // namespace orvex
