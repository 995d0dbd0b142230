/*
 * Passes the archive's reads and writes on to the platform's file functions and turns their result
 * codes into an error text that begins with the path.
 */
#include "archive/whole_file.h"

#include <span>

#include "platform/dos/dos_file.h"
#include "platform/dos/file_replace.h"
#include "platform/dos/small_file.h"

namespace orvex::archive {
namespace {

// Readable by all, as any other file of the archive.
constexpr mode_t kFileMode = 0644;

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::uint16_t code = dos::ReplaceFile(path, std::as_bytes(std::span(bytes)), kFileMode);
  if (code == dos::kIoOk) return true;
  error = path + ": " + dos::IoCodeText(code);
  return false;
}

bool ReadSmallFile(const std::string& path, std::size_t max_bytes, std::string& bytes,
                   std::string& error) {
  dos::SmallFile file = dos::ReadSmallFile(path, max_bytes);
  // `bytes` is set only on success; a refused file leaves the caller's string as it was.
  if (file.refusal == dos::SmallFileRefusal::kNone) {
    bytes = std::move(file.bytes);
    return true;
  }
  // The reader's own explanation comes first; the text of the code serves when it gave none.
  error = path + ": " + (file.why.empty() ? dos::IoCodeText(file.code) : file.why);
  return false;
}

}  // namespace orvex::archive
