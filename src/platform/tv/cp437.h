// Code page 437, the PC's character set, and Unicode: the framework's cells
// hold code page 437 characters (frame lines, ≡, ◄─┘, ±, ...); the terminal
// shows their Unicode equivalents, and characters typed in Unicode come in
// as code page 437 where it has them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::tv {

// Character 0 is shown as a blank; 1..31 and 127 are the PC's glyphs
// (☺ ... ▼, ⌂).
char32_t Cp437ToUnicode(std::uint8_t c);
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);
std::string Cp437ToUtf8(std::string_view text);

}  // namespace orvex::tv
