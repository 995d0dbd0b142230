#include "app/station/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "capture/result_text.h"
#include "files/files_state.h"
#include "platform/dos/dos_file.h"
#include "platform/stop/stop_signal.h"

namespace orvex {
namespace {

std::string IoText(int error_number) {
  return ResultText(dos::IoCodeFromErrno(error_number));
}

// A directory part that does not exist is "path not found", as on DOS.
std::string CreateErrorText(int error_number, const std::filesystem::path& directory) {
  std::error_code ignored;
  if (error_number == ENOENT && !std::filesystem::is_directory(directory, ignored))
    return ResultText(dos::kIoPathNotFound);
  return IoText(error_number);
}

}  // namespace

std::optional<PendingOutput> PendingOutput::Create(const std::string& path, std::string_view suffix,
                                                   std::string& error) {
  const std::filesystem::path target(path);
  std::error_code ignored;
  if (std::filesystem::is_directory(target, ignored)) {
    error = "is a directory";
    return std::nullopt;
  }
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string pattern = (directory / ".orvex-XXXXXX").string();
  pattern += suffix;
  const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    error = CreateErrorText(errno, directory);
    return std::nullopt;
  }
  // The final file gets the permissions a newly created file would get.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, static_cast<mode_t>(0666 & ~mask));
  close(fd);
  RemoveOnSignalExit(pattern.c_str());
  return PendingOutput(path, pattern);
}

PendingOutput::PendingOutput(PendingOutput&& other) noexcept
    : path_(std::move(other.path_)), temp_path_(std::move(other.temp_path_)), done_(other.done_) {
  other.done_ = true;
}

PendingOutput::~PendingOutput() {
  if (done_) return;
  unlink(temp_path_.c_str());
  RemoveOnSignalExit(nullptr);
}

bool PendingOutput::Commit(std::string& error) {
  if (std::rename(temp_path_.c_str(), path_.c_str()) != 0) {
    error = IoText(errno);
    return false;
  }
  done_ = true;
  RemoveOnSignalExit(nullptr);
  return true;
}

ShortNameScope::ShortNameScope(const std::string& path, std::size_t max_length) {
  if (path.size() <= max_length) {
    name_ = path;
    return;
  }
  const std::filesystem::path full(path);
  const std::string base = full.filename().string();
  if (base.size() > max_length) {
    error_ = "file name longer than " + std::to_string(max_length) + " characters";
    return;
  }
  saved_directory_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (saved_directory_ < 0 || chdir(full.parent_path().c_str()) != 0) {
    error_ = CreateErrorText(errno, full.parent_path());
    return;
  }
  name_ = base;
}

ShortNameScope::~ShortNameScope() {
  if (saved_directory_ < 0) return;
  if (fchdir(saved_directory_) != 0) std::perror("orvex: cannot return to the working directory");
  close(saved_directory_);
}

}  // namespace orvex
