// The one line a station without a screen (no window, no picture in the
// terminal) shows for the graphics screen on show: which screen it is, its
// key menu as the screen draws it (the highlights' "~" taken out), and the
// picture lines received or loaded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

// The screen's name for a key-menu text; `previous` for the texts that
// several screens share ("Working : ~Please wait.~", an empty line).
std::string_view ScreenOfKeyMenu(std::string_view key_menu, std::string_view previous);

// "capture: Capture Menu : F10 Menu Bar, ... | 123 lines"
std::string StatusLine(std::string_view screen, std::string_view key_menu, std::uint16_t lines);

// The line for the station's screen now (ShownKeyMenu, ImageLines); it
// remembers the screen for the texts that several share.
class StationStatus {
 public:
  std::string Line();

 private:
  std::string screen_;
};

}  // namespace orvex
