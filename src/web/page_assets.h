// The style sheet and the script of the pages, shipped inside the program:
// the pages fetch nothing from anywhere else.
#pragma once

#include <string_view>

namespace orvex::web {

extern const std::string_view kStationCss;
extern const std::string_view kStationJs;

}  // namespace orvex::web
