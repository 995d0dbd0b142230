// Files as the run time gives them to the station: untyped and record files
// that report the run time's I/O result codes (0 success, 2 file not found,
// 3 path not found, 5 access denied, 100 read past end, 101 disk full, 103
// file not open, ...), mapped from errno. Names are POSIX paths, used as given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvex::dos {

inline constexpr std::uint16_t kIoOk = 0;
inline constexpr std::uint16_t kIoFileNotFound = 2;
inline constexpr std::uint16_t kIoPathNotFound = 3;
inline constexpr std::uint16_t kIoTooManyOpenFiles = 4;
inline constexpr std::uint16_t kIoAccessDenied = 5;
inline constexpr std::uint16_t kIoReadPastEnd = 100;
inline constexpr std::uint16_t kIoDiskFull = 101;
inline constexpr std::uint16_t kIoNotAssigned = 102;
inline constexpr std::uint16_t kIoFileNotOpen = 103;
inline constexpr std::uint16_t kIoNotOpenForInput = 104;
inline constexpr std::uint16_t kIoNotOpenForOutput = 105;

std::uint16_t IoCodeFromErrno(int error_number);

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
  bool is_open() const { return file_ != nullptr; }

  // Opens an existing file for reading and writing (read only when writing is
  // not allowed).
  std::uint16_t Reset(std::uint16_t record_size = 128);
  // Creates the file, or truncates an existing one.
  std::uint16_t Rewrite(std::uint16_t record_size = 128);
  // Reads `count` records. With `records_done`, a short read is not an error
  // and reports how many whole records came; without it, a short read is 100.
  std::uint16_t BlockRead(void* buffer, std::uint32_t count, std::uint32_t* records_done = nullptr);
  // Writes `count` records; a short write is 101 (disk full).
  std::uint16_t BlockWrite(const void* buffer, std::uint32_t count,
                           std::uint32_t* records_done = nullptr);
  std::uint16_t Seek(std::uint32_t record);
  // Size and position in records.
  std::uint32_t FileSize();
  std::uint32_t FilePos();
  std::uint16_t Close();

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  std::uint16_t record_size_ = 128;
};

}  // namespace orvex::dos
