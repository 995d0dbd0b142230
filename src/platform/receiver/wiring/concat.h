// Builds a message from pieces. (GCC 12 warns falsely about overlapping
// copies in `"literal" + std::string(...)` at -O2; appending avoids it.)
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvex::receiver {

inline std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts)
    text += part;
  return text;
}

}  // namespace orvex::receiver
