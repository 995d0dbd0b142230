/*
 * Reads a regular file into memory within a byte bound, or returns the reason it did not. The path
 * is checked by name before the open and the descriptor again after it, since the name may lead to
 * something else by then. Refusals are built by Refused as fresh results, so they carry no partly
 * read bytes.
 */
#include "platform/dos/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/dos_file.h"

namespace orvex::dos {
namespace {

// Worded to follow "is " in the refusal; the callers have ruled out regular files, so the last
// line covers types not listed.
std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a directory";
  return "not a regular file";
}

SmallFile Refused(SmallFileRefusal refusal, std::uint16_t code, std::string why) {
  SmallFile file;
  file.refusal = refusal;
  file.code = code;
  file.why = std::move(why);
  return file;
}

}  // namespace

SmallFile ReadSmallFile(const std::string& path, std::size_t max_bytes) {
  // A device is not even opened: opening one may act (a serial port raises
  // its lines).
  struct stat named {};
  // A failed stat is not refused here: the open below supplies the errno that tells a missing file
  // from an unreadable one.
  if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
    return Refused(SmallFileRefusal::kNotRegular, kIoAccessDenied,
                   "is " + KindOf(named.st_mode) + ", not a file");
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, as later calls may change errno.
    const int error_number = errno;
    const std::uint16_t code = IoCodeFromErrno(error_number);
    if (error_number == ENOENT || error_number == ENOTDIR)
      return Refused(SmallFileRefusal::kMissing, code, {});
    return Refused(SmallFileRefusal::kUnreadable, code, std::strerror(error_number));
  }
  struct stat info {};
  SmallFile file;
  if (fstat(fd, &info) != 0) {
    file = Refused(SmallFileRefusal::kUnreadable, IoCodeFromErrno(errno), std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    const std::string kind = KindOf(info.st_mode);
    file = Refused(SmallFileRefusal::kNotRegular, kIoAccessDenied, "is " + kind + ", not a file");
  } else if (static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    file = Refused(SmallFileRefusal::kTooLarge, kIoAccessDenied,
                   "is " + std::to_string(info.st_size) + " bytes, more than the " +
                       std::to_string(max_bytes) + " it can be");
    // Set after Refused, which replaced the whole result, its size included.
    file.size = static_cast<std::uint64_t>(info.st_size);
  } else {
    file.size = static_cast<std::uint64_t>(info.st_size);
    // One byte more than the bound tells a file that grew meanwhile.
    std::string bytes(max_bytes + 1, '\0');
    std::size_t got = 0;
    // A read may return less than asked, so it repeats until the end of the file or a full buffer.
    // With a bound of 100, a file of 100 bytes stops at got = 100; one that has grown reaches 101
    // and is refused below.
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        file = Refused(SmallFileRefusal::kUnreadable, IoCodeFromErrno(errno), std::strerror(errno));
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    // The refusal is tested first so that a read error after some bytes is not turned into a
    // success.
    if (file.refusal == SmallFileRefusal::kNone && got > max_bytes) {
      file = Refused(SmallFileRefusal::kTooLarge, kIoAccessDenied,
                     "is more than the " + std::to_string(max_bytes) + " bytes it can be");
    } else if (file.refusal == SmallFileRefusal::kNone) {
      bytes.resize(got);
      file.bytes = std::move(bytes);
      // The count actually read replaces the fstat size: a file cut from 80 to 60 bytes in between
      // reports 60.
      file.size = got;
    }
  }
  close(fd);
  return file;
}

}  // namespace orvex::dos
