// Files of the archive appear whole: they are written under a temporary
// name beginning with '.' in the same folder (no archive name has that
// shape, so a reader never takes one for a picture or a record) and renamed
// onto their name once complete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex::archive {

// False with `error` set ("/dir/x.json: No space left on device"); the
// temporary file is then removed and an old file of that name untouched.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// At most `max_bytes` of a file; false with `error` set when it cannot be
// read or is longer.
bool ReadSmallFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error);

}  // namespace orvex::archive
