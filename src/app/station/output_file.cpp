/*
 * Keeps an output under a temporary name until the caller commits it, then renames it or, for a
 * device, copies it in. Create checks the name and opens the target, with a staging file when the
 * target is written into; the writers then fill temp_path() by name. Commit and CommitAsNew both
 * end by clearing up and setting done_, which tells the destructor that nothing is left to remove.
 * ShortNameScope stands apart: it changes the working directory of the whole process while it
 * lives.
 */
#include "app/station/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "capture/result_text.h"
#include "files/files_state.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/numbered_name.h"
#include "platform/dos/station_dir.h"
#include "platform/stop/stop_signals.h"

namespace orvex {
namespace {

// A directory part that does not exist is "path not found", as on DOS.
Status CreateStatus(int error_number, const std::filesystem::path& directory) {
  std::error_code ignored;
  // ENOENT alone does not tell a missing file from a missing directory, so the directory is looked
  // up.
  if (error_number == ENOENT && !std::filesystem::is_directory(directory, ignored))
    return {error_number, ResultText(dos::kIoPathNotFound)};
  return {error_number != 0 ? error_number : Status::kFailed,
          ResultText(dos::IoCodeFromErrno(error_number))};
}

// The staged output into the device. It is opened by its name: a writer
// may have replaced the file it was given whole.
std::uint16_t CopyInto(const std::string& staged, dos::FileReplacement& target) {
  constexpr std::size_t kChunk = 1 << 16;
  const int fd = open(staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return dos::IoCodeFromErrno(errno);
  std::vector<std::byte> chunk(kChunk);
  std::uint16_t code = dos::kIoOk;
  // A file of 150000 bytes goes over as 65536, 65536 and 18928; the next read gives 0 and leaves
  // the code at kIoOk. A failed write ends the loop through its condition, and an interrupted read
  // is simply repeated.
  while (code == dos::kIoOk) {
    const ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) code = dos::IoCodeFromErrno(errno);
    if (n <= 0) break;
    code = target.Write(std::span(chunk.data(), static_cast<std::size_t>(n)));
  }
  close(fd);
  return code;
}

}  // namespace

std::optional<PendingOutput> PendingOutput::Create(const std::string& path, std::string_view suffix,
                                                   Status& error) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    error = Status{EISDIR, "is a directory"};
    return std::nullopt;
  }
  // The final name must be one the file system takes, or the rename at
  // the end would fail after all the work.
  if (std::filesystem::path(path).filename().string().size() > NAME_MAX) {
    error = Status{ENAMETOOLONG,
                   "the file name is longer than " + std::to_string(NAME_MAX) + " characters"};
    return std::nullopt;
  }
  if (path.size() >= PATH_MAX) {
    error = Status{ENAMETOOLONG,
                   "the path is longer than " + std::to_string(PATH_MAX - 1) + " characters"};
    return std::nullopt;
  }
  dos::FileReplacement target;
  if (const std::uint16_t code = target.Open(path, suffix); code != dos::kIoOk) {
    error = Status::Failed(ResultText(code));
    return std::nullopt;
  }
  dos::OwnFile staging;
  // The station directory has to exist before a file can be made in it, so the first of the two
  // codes that fails is the one reported.
  if (target.writes_into()) {
    const std::uint16_t made = dos::EnsureStationDir();
    const std::uint16_t code =
        made != dos::kIoOk ? made : staging.CreateUnique(dos::StationDir(), std::string(suffix));
    if (code != dos::kIoOk) {
      error = Status::Failed("the station directory " + dos::StationDir() +
                             " cannot hold the output on its way: " + ResultText(code));
      return std::nullopt;
    }
  }
  return PendingOutput(path, std::move(target), std::move(staging));
}

// Members are initialized in the order the class declares them: path_ copies the argument before
// given_path_ moves it away.
PendingOutput::PendingOutput(std::string path, dos::FileReplacement target, dos::OwnFile staging)
    : path_(path),
      given_path_(std::move(path)),
      target_(std::move(target)),
      staging_(std::move(staging)) {
  temp_path_ = staging_.is_open() ? staging_.path() : target_.write_path();
  stop::RemoveOnSignalExit(temp_path_.c_str());
}

PendingOutput::PendingOutput(PendingOutput&& other) noexcept
    : path_(std::move(other.path_)),
      given_path_(std::move(other.given_path_)),
      temp_path_(std::move(other.temp_path_)),
      target_(std::move(other.target_)),
      staging_(std::move(other.staging_)),
      done_(other.done_) {
  // The moved-from object must do nothing when destroyed, or it would cancel the signal cleanup
  // that the new owner still needs.
  other.done_ = true;
}

PendingOutput::~PendingOutput() {
  if (done_) return;
  target_.Abandon();
  staging_.Remove();
  stop::RemoveOnSignalExit(nullptr);
}

// A device gets the bytes first; a file whose name was changed by set_path is retargeted first.
// The target is committed only if that step succeeded, and the temporary files are given up either
// way, so a failed commit cannot be tried again.
Status PendingOutput::Commit() {
  std::uint16_t code = dos::kIoOk;
  if (target_.writes_into()) {
    code = CopyInto(temp_path_, target_);
  } else if (path_ != given_path_) {
    code = target_.Retarget(path_);
  }
  if (code == dos::kIoOk) code = target_.Commit();
  target_.Abandon();
  staging_.Remove();
  done_ = true;
  stop::RemoveOnSignalExit(nullptr);
  if (code == dos::kIoOk) return {};
  return Status::Failed(ResultText(code));
}

Status PendingOutput::CommitAsNew(const std::string& stem, std::string_view extension) {
  // The writers fill the temporary file by its name (and may replace it
  // whole), so it is renamed by its name.
  std::uint16_t code = target_.writes_into() ? dos::kIoAccessDenied : dos::kIoFileExists;
  // Only a taken name moves on to the next number. Any other error stops the search, and running
  // out of numbers reports that the file exists.
  for (unsigned number = 1; code == dos::kIoFileExists && number <= dos::kMostNumberedNames;
       ++number) {
    path_ = dos::NumberedName(stem, number, extension);
    code = dos::RenameNoReplace(temp_path_, path_);
  }
  target_.Abandon();
  staging_.Remove();
  done_ = true;
  stop::RemoveOnSignalExit(nullptr);
  if (code == dos::kIoOk) return {};
  return Status::Failed(ResultText(code));
}

// With a limit of 75, a path of 90 characters ending in a 12-character name moves to its directory
// and yields the 12. A path within the limit is kept as it is and nothing moves.
ShortNameScope::ShortNameScope(const std::string& path, std::size_t max_length) {
  if (path.size() <= max_length) {
    name_ = path;
    return;
  }
  const std::filesystem::path full(path);
  const std::string base = full.filename().string();
  if (base.size() > max_length) {
    status_ =
        Status{ENAMETOOLONG, "file name longer than " + std::to_string(max_length) + " characters"};
    return;
  }
  // The old directory is held by descriptor, so the way back does not depend on its name. If only
  // the chdir fails, the destructor still closes the descriptor.
  saved_directory_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (saved_directory_ < 0 || chdir(full.parent_path().c_str()) != 0) {
    status_ = CreateStatus(errno, full.parent_path());
    return;
  }
  name_ = base;
}

// A negative descriptor means that the scope never left the working directory.
ShortNameScope::~ShortNameScope() {
  if (saved_directory_ < 0) return;
  if (fchdir(saved_directory_) != 0) std::perror("orvex: cannot return to the working directory");
  close(saved_directory_);
}

}  // namespace orvex
