#include "platform/dos/numbered_name.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_file.h"

namespace orvex::dos {

std::string NumberedName(std::string_view stem, unsigned number, std::string_view extension) {
  std::string name(stem);
  if (number > 1) name += "_" + std::to_string(number);
  return name + std::string(extension);
}

std::uint16_t RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return kIoOk;
  if (errno == EEXIST) return kIoFileExists;
  if (errno != EINVAL && errno != ENOSYS) return IoCodeFromErrno(errno);
  // A file system without the exclusive rename: a second link to the file,
  // which fails when the name is taken, then the first name goes.
  if (link(from.c_str(), to.c_str()) != 0)
    return errno == EEXIST ? kIoFileExists : IoCodeFromErrno(errno);
  unlink(from.c_str());
  return kIoOk;
}

}  // namespace orvex::dos
