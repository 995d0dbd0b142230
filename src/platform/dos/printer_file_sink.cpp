#include "platform/dos/printer_file_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/dos/dos_file.h"

namespace orvex::dos {
namespace {

constexpr mode_t kNewFileMode = 0666;  // the umask decides, as for any new file
// A device whose poll always says "ready" but whose write says "busy" is
// asked again after this pause, not in a spin.
constexpr std::chrono::milliseconds kBusyPause{10};

sigset_t PipeSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

int PollMillis(std::chrono::steady_clock::duration left) {
  const auto millis = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<std::int64_t>(millis, INT32_MAX));
}

}  // namespace

void SigpipeHold::Hold() {
  if (held_) return;
  const sigset_t pipe_set = PipeSet();
  sigset_t pending;
  sigpending(&pending);
  was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  raised_ = false;
  pthread_sigmask(SIG_BLOCK, &pipe_set, &saved_);
  held_ = true;
}

void SigpipeHold::Release() {
  if (!held_) return;
  const sigset_t pipe_set = PipeSet();
  if (raised_ && !was_pending_) {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_set, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  // Only SIGPIPE's own bit is put back; the rest of the mask stays as it
  // is now.
  if (sigismember(&saved_, SIGPIPE) != 1) pthread_sigmask(SIG_UNBLOCK, &pipe_set, nullptr);
  held_ = false;
  raised_ = false;
}

Status WriteWithin(int fd, std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout,
                   SigpipeHold& hold) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  hold.Hold();
  std::size_t done = 0;
  bool busy_before = false;
  while (done < bytes.size()) {
    // Waiting for room first keeps a blocking descriptor (a pipe on
    // standard output) from blocking: our writes are far below the pipe's
    // atomic size.
    const auto left = deadline - std::chrono::steady_clock::now();
    pollfd ready{fd, POLLOUT, 0};
    const int polled = poll(&ready, 1, left.count() > 0 ? PollMillis(left) : 0);
    if (polled < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(errno, "");
    }
    if (polled == 0) return Status::FromErrno(ETIMEDOUT, "");
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      busy_before = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      const int error_number = errno;
      if (error_number == EPIPE) hold.Raised();
      return Status::FromErrno(error_number, "");
    }
    if (std::chrono::steady_clock::now() >= deadline) return Status::FromErrno(ETIMEDOUT, "");
    if (busy_before) std::this_thread::sleep_for(kBusyPause);
    busy_before = true;
  }
  return {};
}

std::uint16_t PrinterWriteCode(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kIoDiskFull;
    default:
      return kIoDeviceWriteFault;
  }
}

FilePrinterSink::~FilePrinterSink() {
  CloseFile();
}

std::uint16_t FilePrinterSink::EndJob() {
  job_hold_.Release();
  return kIoOk;
}

void FilePrinterSink::CloseFile() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

std::uint16_t FilePrinterSink::Failed(int error_number) {
  // A device that failed may come back (switched on, paper loaded): it is
  // opened afresh for the next write. A file keeps its place.
  if (kind_ == PrinterFileKind::kDevice) CloseFile();
  const std::string why = error_number == ETIMEDOUT
                              ? "the printer did not take the data (off line?)"
                              : std::strerror(error_number);
  return Fail(PrinterWriteCode(error_number), path_ + ": " + why);
}

std::uint16_t FilePrinterSink::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) {
    const int flags = kind_ == PrinterFileKind::kAppend ? O_WRONLY | O_CREAT | O_APPEND
                                                        : O_WRONLY | O_APPEND | O_NOCTTY;
    int fd;
    do {
      fd = open(path_.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failed(errno);
    fd_ = fd;
  }
  const Status written = WriteWithin(fd_, bytes, timeout_, job_hold_);
  return written ? kIoOk : Failed(written.code);
}

std::uint16_t DescriptorPrinterSink::EndJob() {
  job_hold_.Release();
  return kIoOk;
}

std::uint16_t DescriptorPrinterSink::Write(std::span<const std::uint8_t> bytes) {
  const Status written = WriteWithin(fd_, bytes, timeout_, job_hold_);
  if (written) return kIoOk;
  const int error_number = written.code;
  const std::string why =
      error_number == ETIMEDOUT ? "the reader does not take the data" : std::strerror(error_number);
  return Fail(PrinterWriteCode(error_number), name_ + ": " + why);
}

}  // namespace orvex::dos
