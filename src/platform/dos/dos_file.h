// Files as the run time gives them to the station: untyped and record files
// that report the run time's I/O result codes (0 success, 2 file not found,
// 3 path not found, 5 access denied, 100 read past end, 101 disk full, 103
// file not open, 160 device write fault, ...), mapped from errno. Names are
// POSIX paths, used as given.
//
// The file works on the descriptor directly, without stdio buffering, so that
// every BlockWrite reaches the system at once and a full disk is reported by
// the write that hit it, as DOS does.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/dos/file_replace.h"

namespace orvex::dos {

inline constexpr std::uint16_t kIoOk = 0;
inline constexpr std::uint16_t kIoFileNotFound = 2;
inline constexpr std::uint16_t kIoPathNotFound = 3;
inline constexpr std::uint16_t kIoTooManyOpenFiles = 4;
inline constexpr std::uint16_t kIoAccessDenied = 5;
inline constexpr std::uint16_t kIoInvalidHandle = 6;
inline constexpr std::uint16_t kIoInvalidAccessCode = 12;
inline constexpr std::uint16_t kIoFileExists = 80;
inline constexpr std::uint16_t kIoReadPastEnd = 100;
inline constexpr std::uint16_t kIoDiskFull = 101;
inline constexpr std::uint16_t kIoNotAssigned = 102;
inline constexpr std::uint16_t kIoFileNotOpen = 103;
inline constexpr std::uint16_t kIoNotOpenForInput = 104;
inline constexpr std::uint16_t kIoNotOpenForOutput = 105;
inline constexpr std::uint16_t kIoDriveNotReady = 152;
inline constexpr std::uint16_t kIoDeviceWriteFault = 160;
inline constexpr std::uint16_t kIoHardwareFailure = 162;

// The run-time code for a failed system call's errno. ENOENT gives 2; whether
// a missing directory part makes it 3 only the caller can tell (it knows the
// name), so DosFile looks at the name itself.
std::uint16_t IoCodeFromErrno(int error_number);
// A code in words with its number: "disk full (101)"; "I/O error (N)" for
// a code the run time does not name.
std::string IoCodeText(std::uint16_t code);

// An untyped file with a record size (BlockRead and BlockWrite count records).
class DosFile {
 public:
  DosFile() = default;
  explicit DosFile(std::string name) : name_(std::move(name)) {}
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  void Assign(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }
  bool is_open() const { return fd_ >= 0; }

  // Opens an existing file for reading and writing (read only when writing is
  // not allowed). An open file is closed first. A record size of 0 is taken
  // as 1.
  std::uint16_t Reset(std::uint16_t record_size = 128);
  // Creates the file, or truncates an existing one, for reading and writing,
  // by the station's rule for writers (file_replace.h): an existing file is
  // replaced whole at Close, and stays as it was until then; a device is
  // written into.
  std::uint16_t Rewrite(std::uint16_t record_size = 128);
  // Creates a new file that takes the name at Close only when nothing has
  // it by then (file_replace.h, CommitAsNew): nothing that has the name is
  // written into or replaced. Close then gives 80 when the name is taken,
  // and the content waits for CloseAs with another name, or Discard.
  std::uint16_t RewriteNew(std::uint16_t record_size = 128);
  // Reads `count` records. With `records_done`, a short read is not an error
  // and reports how many whole records came; without it, a short read is 100.
  // The bytes that did come are in `buffer` either way.
  std::uint16_t BlockRead(void* buffer, std::uint32_t count, std::uint32_t* records_done = nullptr);
  // Writes `count` records. Without `records_done` a short write is 101 (disk
  // full); with it, a full disk only shows in the count of whole records.
  std::uint16_t BlockWrite(const void* buffer, std::uint32_t count,
                           std::uint32_t* records_done = nullptr);
  // Moves to a record number; past the end is allowed (a write there extends
  // the file).
  std::uint16_t Seek(std::uint32_t record);
  // Size and position in whole records; 0 when the file is not open.
  std::uint32_t FileSize();
  std::uint32_t FilePos();
  // Closes the file; after a Rewrite this is when the new content takes
  // the name (its code says whether it did).
  std::uint16_t Close();
  // After RewriteNew and a Close that gave 80: gives the content `name`
  // instead (in the same directory), on the same terms.
  std::uint16_t CloseAs(std::string name);
  // Closes a file opened with Rewrite without giving it the name: the old
  // file stays as it was. Any other file is closed. A file that is
  // destroyed open is discarded so.
  void Discard();
  // Deletes the file by its name (closed first when open): 0, or the I/O
  // code of the refusal (2 no such file, 3 no such path, 5 access denied).
  std::uint16_t Erase();

 private:
  std::uint16_t Open(int flags, std::uint16_t record_size);

  std::string name_;
  FileReplacement replacement_;  // a Rewrite's new content
  bool new_name_ = false;        // it takes only a name that nothing has
  int fd_ = -1;
  bool writable_ = false;
  std::uint16_t record_size_ = 128;
};

}  // namespace orvex::dos
