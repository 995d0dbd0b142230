// The image-file subsystem's shared values, in one struct with one
// instance: the name of the most recently saved picture file, offered by
// the open command as the last received image (it lives for the whole run;
// start-up empties it), and the load or save under way. `TheFilesState =
// {}` puts both back as they are when the program starts; the rest of the
// program reads them under their own names, references to the members.
#pragma once

#include <cstddef>
#include <string>

#include "files/file_driver.h"

namespace orvex {

inline constexpr std::size_t kMaxImageNameLength = 79;

struct FilesState {
  std::string LastImageName;  // at most 79 characters
  LineTransfer line_transfer;

  bool operator==(const FilesState&) const = default;
};

extern FilesState TheFilesState;

inline constexpr std::string& LastImageName = TheFilesState.LastImageName;
inline constexpr LineTransfer& TheLineTransfer = TheFilesState.line_transfer;

}  // namespace orvex
