// Names for files that must not take the place of another: a picture named
// after the date and time that finds its name taken gets the next free one,
// the name with "_2", "_3", ... before its extension (21121405.GIF, then
// 21121405_2.GIF), which keeps the stem that scripts look for and sorts
// after the first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::dos {

// How many numbered names are tried before a save gives up (80, the file
// exists).
inline constexpr unsigned kMostNumberedNames = 999;

// `stem` + `extension` for number 1, else `stem` + "_" + number +
// `extension`.
std::string NumberedName(std::string_view stem, unsigned number, std::string_view extension);

// Gives the file `from` the name `to` only when nothing has that name yet:
// 0, 80 when something has (both are then left as they were), or the run
// time's code of the refusal.
std::uint16_t RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace orvex::dos
