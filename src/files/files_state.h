// The image-file subsystem's shared values, in one struct with one
// instance: the name of the most recently saved picture file, offered by
// the open command as the last received image (it lives for the whole run;
// start-up empties it), the pictures saved since the shell last looked, and
// the load or save under way. `TheFilesState = {}` puts them back as they
// are when the program starts; the rest of the program reads them under
// their own names, references to the members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_driver.h"

namespace orvex {

inline constexpr std::size_t kMaxImageNameLength = 79;

// One save of a picture that got as far as naming its file.
struct PictureSave {
  std::string name;          // the file's full name (as LastImageName)
  std::uint16_t result = 0;  // 0, or the I/O code of the failure
  bool replaced = false;     // a file of that name was there and is replaced

  bool operator==(const PictureSave&) const = default;
};

struct FilesState {
  // The full name (from "/") of the file the last save wrote or tried to
  // write: the open command's "Last" finds it after the current directory
  // changed. A name whose full form is longer than 79 characters is kept
  // as the save had it.
  std::string LastImageName;  // at most 79 characters
  LineTransfer line_transfer;
  // Every save since the list was last emptied, in order: the shell
  // empties it before a command and then tells the operator what was
  // saved where, and what could not be.
  std::vector<PictureSave> picture_saves;

  bool operator==(const FilesState&) const = default;
};

extern FilesState TheFilesState;

inline constexpr std::string& LastImageName = TheFilesState.LastImageName;
inline constexpr LineTransfer& TheLineTransfer = TheFilesState.line_transfer;
inline constexpr std::vector<PictureSave>& PictureSaves = TheFilesState.picture_saves;

}  // namespace orvex
