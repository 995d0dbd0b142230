// Names for files the station makes exclusively: letters drawn at random,
// so that a name taken (by a leftover, another program) is rarely met twice.
#pragma once

#include <string>

namespace orvex::dos {

// Six letters or digits.
std::string RandomNameLetters();

}  // namespace orvex::dos
