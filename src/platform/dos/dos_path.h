// Splitting a file name into its parts, as the run time's FSplit does, for
// POSIX names: the directory keeps its trailing "/", the extension its dot.
#pragma once

#include <string>
#include <string_view>

namespace orvex::dos {

struct PathParts {
  std::string dir;   // up to and including the last "/"; empty without one
  std::string name;  // the file name before its extension
  std::string ext;   // from the last "." of the file name on; empty without one
};

// "." and ".." are names without an extension.
PathParts FSplit(std::string_view path);

// `whole`, a name from the root, with its "." and ".." resolved by name
// alone (".." of the root is the root); a name that ends in a directory
// ("/", "/.", "/..") keeps its last "/".
std::string ResolvedPath(std::string_view whole);

// The full name of `path`, as the run time's FExpand gives it: a name not
// starting with "/" is taken from the current directory, and "." and ".."
// parts are worked out (without looking at the disk, so a name that does
// not exist yet has one too). A trailing "/" stays. Without a current
// directory (it was removed) a relative name is given back as it stands.
std::string FExpand(std::string_view path);

// ASCII upper case, for comparing names and extensions (".fig" is a ".FIG"
// file); a name that is opened or created keeps its own spelling.
std::string UpperCase(std::string_view text);

}  // namespace orvex::dos
