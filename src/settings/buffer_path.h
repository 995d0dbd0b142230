// The buffer-path rule of the preferences dialog: a path that ends in a
// letter, a digit or "." is a directory name and gets its "/", so that a file
// name can be put straight after it. An empty path (the current directory)
// and one that already ends in "/" stay as they are, as does any other ending.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

std::string NormaliseBufferPath(std::string_view path);

}  // namespace orvex
