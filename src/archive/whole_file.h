// Files of the archive appear whole: they are written by the station's rule
// for writers (platform/dos/file_replace.h), under a temporary name
// beginning with '.' in the same folder (no archive name has that shape, so
// a reader never takes one for a picture or a record), renamed onto their
// name once complete, readable by all. They are read as the station's small
// files are: only a regular file, bounded, never waited on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex::archive {

// False with `error` set ("/dir/x.json: disk full (101)"); the temporary
// file is then removed and an old file of that name untouched.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// At most `max_bytes` of a file; false with `error` set when it cannot be
// read, is longer, or is no regular file (a FIFO).
bool ReadSmallFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error);

}  // namespace orvex::archive
