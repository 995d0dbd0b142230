/*
 * Maps POSIX file calls onto files counted in records that answer with run-time I/O codes. Reset
 * opens the named file itself through Open, while Rewrite and RewriteNew borrow their descriptor
 * from replacement_, which stays its owner. Reading, writing and seeking then use fd_ and
 * record_size_ alike for both. Close and Discard must tell the two apart, since a borrowed
 * descriptor may only be ended through replacement_.
 */
#include "platform/dos/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string_view>

namespace orvex::dos {
namespace {

constexpr mode_t kNewFileMode = 0666;  // the umask decides, as for any new file

// DOS says "path not found" when a directory on the way is missing and "file
// not found" when only the file itself is; POSIX says ENOENT for both.
std::uint16_t MissingNameCode(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return kIoFileNotFound;
  // A slash at index 0 means the root, where substr would give an empty name. For "figs/a.fig" the
  // part looked at is "figs": 3 when that is no directory, otherwise 2.
  const std::string dir = slash == 0 ? "/" : name.substr(0, slash);
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kIoPathNotFound;
  return kIoFileNotFound;
}

// The error number comes in by value because the stat in MissingNameCode may change errno.
std::uint16_t OpenErrorCode(int error_number, const std::string& name) {
  if (error_number == ENOENT) return MissingNameCode(name);
  return IoCodeFromErrno(error_number);
}

struct CodeWords {
  std::uint16_t code;
  std::string_view words;
};

constexpr std::array<CodeWords, 15> kWords{{
    {kIoFileNotFound, "file not found"},
    {kIoPathNotFound, "path not found"},
    {kIoTooManyOpenFiles, "too many open files"},
    {kIoAccessDenied, "access denied"},
    {kIoInvalidHandle, "invalid file handle"},
    {kIoInvalidAccessCode, "invalid file access code"},
    {kIoReadPastEnd, "read past the end of the file"},
    {kIoDiskFull, "disk full"},
    {kIoNotAssigned, "file not assigned"},
    {kIoFileNotOpen, "file not open"},
    {kIoNotOpenForInput, "file not open for input"},
    {kIoNotOpenForOutput, "file not open for output"},
    {kIoDriveNotReady, "drive not ready"},
    {kIoDeviceWriteFault, "device write fault"},
    {kIoHardwareFailure, "hardware failure"},
}};

}  // namespace

std::string IoCodeText(std::uint16_t code) {
  const std::string number = " (" + std::to_string(code) + ")";
  if (code == kIoOk) return "no error" + number;
  for (const CodeWords& entry : kWords) {
    if (entry.code == code) return std::string(entry.words) + number;
  }
  return "I/O error" + number;
}

// Several errors fold into one code: a directory opened for writing (EISDIR) and a read-only file
// system (EROFS) both give 5, the code on which Reset tries again for reading only.
std::uint16_t IoCodeFromErrno(int error_number) {
  switch (error_number) {
    case 0:
      return kIoOk;
    case ENOENT:
      return kIoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return kIoAccessDenied;
    case EBADF:
      return kIoInvalidHandle;
    case EINVAL:
      return kIoInvalidAccessCode;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kIoDiskFull;
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case EAGAIN:
      return kIoDriveNotReady;
    default:
      return kIoHardwareFailure;  // EIO and whatever else the device reports
  }
}

DosFile::~DosFile() {
  Discard();
}

std::uint16_t DosFile::Open(int flags, std::uint16_t record_size) {
  if (is_open()) Close();
  // Kept at 1 or more, because the record counts are found by dividing by it.
  record_size_ = record_size == 0 ? 1 : record_size;
  int fd;
  do {
    fd = open(name_.c_str(), flags | O_CLOEXEC, kNewFileMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return OpenErrorCode(errno, name_);
  fd_ = fd;
  // The access mode is a field, not a set of single flags, so it is masked out before the
  // comparison.
  writable_ = (flags & O_ACCMODE) != O_RDONLY;
  return kIoOk;
}

std::uint16_t DosFile::Reset(std::uint16_t record_size) {
  const std::uint16_t result = Open(O_RDWR, record_size);
  if (result != kIoAccessDenied) return result;
  // A directory stays refused; a file we may only read is opened for reading.
  struct stat info {};
  // Opening a directory with O_RDONLY would succeed, so the second attempt must not be reached for
  // one.
  if (stat(name_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return result;
  return Open(O_RDONLY, record_size);
}

std::uint16_t DosFile::Rewrite(std::uint16_t record_size) {
  if (is_open()) Close();
  record_size_ = record_size == 0 ? 1 : record_size;
  // Clears the mark of an earlier RewriteNew, since Close chooses between Commit and CommitAsNew
  // by it.
  new_name_ = false;
  const std::uint16_t result = replacement_.Open(name_);
  if (result != kIoOk) return result;
  // Borrowed: replacement_ still owns this descriptor and closes it.
  fd_ = replacement_.fd();
  writable_ = true;
  return kIoOk;
}

std::uint16_t DosFile::RewriteNew(std::uint16_t record_size) {
  if (is_open()) Close();
  replacement_.Abandon();
  record_size_ = record_size == 0 ? 1 : record_size;
  new_name_ = true;
  const std::uint16_t result = replacement_.OpenNew(name_);
  if (result != kIoOk) return result;
  fd_ = replacement_.fd();
  writable_ = true;
  return kIoOk;
}

std::uint16_t DosFile::CloseAs(std::string name) {
  // Only content left waiting by a refused Close can be named here. When the new name is taken
  // too, the result is 80 again and the content goes on waiting, so another call may follow.
  if (!new_name_ || !replacement_.is_waiting()) return kIoFileNotOpen;
  name_ = std::move(name);
  return replacement_.CommitAsNew(name_);
}

std::uint16_t DosFile::BlockRead(void* buffer, std::uint32_t count, std::uint32_t* records_done) {
  if (records_done != nullptr) *records_done = 0;
  if (!is_open()) return kIoFileNotOpen;
  const std::size_t wanted = static_cast<std::size_t>(count) * record_size_;
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t got = 0;
  // A single read may bring less than was asked for without being at the end, so only a return of
  // 0 ends the loop early.
  while (got < wanted) {
    const ssize_t n = read(fd_, bytes + got, wanted - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return IoCodeFromErrno(errno);
    if (n == 0) break;  // end of file
    got += static_cast<std::size_t>(n);
  }
  // A partial last record is not counted: 300 bytes at a record size of 128 give 2, though the
  // file position has moved by all 300.
  const auto whole = static_cast<std::uint32_t>(got / record_size_);
  if (records_done != nullptr) {
    *records_done = whole;
    return kIoOk;
  }
  return whole < count ? kIoReadPastEnd : kIoOk;
}

std::uint16_t DosFile::BlockWrite(const void* buffer, std::uint32_t count,
                                  std::uint32_t* records_done) {
  if (records_done != nullptr) *records_done = 0;
  if (!is_open()) return kIoFileNotOpen;
  if (!writable_) return kIoNotOpenForOutput;
  const std::size_t wanted = static_cast<std::size_t>(count) * record_size_;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::size_t put = 0;
  std::uint16_t failure = kIoOk;
  while (put < wanted) {
    const ssize_t n = write(fd_, bytes + put, wanted - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing and reports no error counts as a full disk, which also keeps
      // the loop from spinning.
      failure = n < 0 ? IoCodeFromErrno(errno) : kIoDiskFull;
      break;
    }
    put += static_cast<std::size_t>(n);
  }
  const auto whole = static_cast<std::uint32_t>(put / record_size_);
  if (records_done != nullptr) {
    *records_done = whole;
    // Only the full disk is left to the count; other failures keep their code. With 1000 bytes
    // written at a record size of 128, the count is 7.
    return failure == kIoDiskFull ? kIoOk : failure;
  }
  return failure;
}

std::uint16_t DosFile::Seek(std::uint32_t record) {
  if (!is_open()) return kIoFileNotOpen;
  // The cast comes first so that the product is worked out as off_t: record 3 of 128 bytes starts
  // at 384.
  const auto offset = static_cast<off_t>(record) * record_size_;
  if (lseek(fd_, offset, SEEK_SET) < 0) return IoCodeFromErrno(errno);
  return kIoOk;
}

std::uint32_t DosFile::FileSize() {
  if (!is_open()) return 0;
  struct stat info {};
  // A failed fstat also gives 0, so 0 alone does not prove the file empty.
  if (fstat(fd_, &info) != 0) return 0;
  return static_cast<std::uint32_t>(info.st_size / record_size_);
}

std::uint32_t DosFile::FilePos() {
  if (!is_open()) return 0;
  const off_t position = lseek(fd_, 0, SEEK_CUR);
  if (position < 0) return 0;
  return static_cast<std::uint32_t>(position / record_size_);
}

std::uint16_t DosFile::Close() {
  if (!is_open()) return kIoFileNotOpen;
  // The members are reset before any step that can fail, so the file counts as closed whatever
  // code comes back.
  const int fd = fd_;
  fd_ = -1;
  writable_ = false;
  // The commit closes the descriptor itself; closing fd here as well would close it twice.
  if (replacement_.is_open())
    return new_name_ ? replacement_.CommitAsNew(name_) : replacement_.Commit();
  const int result = close(fd);  // the descriptor is gone even when close reports an error
  return result == 0 ? kIoOk : IoCodeFromErrno(errno);
}

void DosFile::Discard() {
  // Waiting content has no open descriptor, so the is_open test below would miss it.
  if (replacement_.is_waiting()) replacement_.Abandon();
  if (!is_open()) return;
  // Close would commit the new content, so a replacement is abandoned here instead.
  if (replacement_.is_open()) {
    replacement_.Abandon();
    fd_ = -1;
    writable_ = false;
    return;
  }
  Close();
}

std::uint16_t DosFile::Erase() {
  // Close commits an open Rewrite, so it comes before the unlink; afterwards it would bring the
  // name back.
  if (is_open()) Close();
  if (unlink(name_.c_str()) == 0) return kIoOk;
  return OpenErrorCode(errno, name_);
}

}  // namespace orvex::dos
