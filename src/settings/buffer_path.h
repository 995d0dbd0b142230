// The buffer-path rule of the preferences dialog: a path that does not end
// in "/" is a directory name and gets its "/", so that a file name can be
// put straight after it (whatever its last character: "/tmp/fax_" and
// "/srv/fax-1" are directories as much as "/var/fax"). An empty path (the
// current directory) and one that already ends in "/" stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

std::string NormaliseBufferPath(std::string_view path);

// Where the station keeps the files it names itself (the viewer's scratch
// copy of the page): the buffer directory when it is set and usable, else
// the station directory (the current directory is never taken by
// default). A buffer path is used only as the name of an existing
// directory, as the preferences dialog stores one, ending in "/": a path of
// another ending (a damaged record's "../../etc") would join with the file
// name into another name ("../../etcORVEX.$$$"), and is refused.
struct BufferPlace {
  std::string directory;  // with its trailing "/"
  std::string refusal;    // why the buffer path was not taken; empty when it was, or is empty
};
BufferPlace BufferPlaceFor(std::string_view buffer_path);

}  // namespace orvex
