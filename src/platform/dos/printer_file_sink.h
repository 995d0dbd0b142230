// Printer sinks on a file descriptor: a file the bytes are appended to, a
// printer device (/dev/usb/lp0, /dev/lp0), or a descriptor the caller owns
// (standard output).
//
// A printer that does not take the bytes within the time-out is off line,
// as the PC BIOS decides for its printer port: the write fails with 160 and
// the station goes on, never waiting for ever. A device that is missing or
// fails is opened again at the next write, so a printer switched on later
// prints.
#pragma once

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "platform/dos/printer_sink.h"
#include "platform/status/status.h"

namespace orvex::dos {

// How long a printer may keep the station waiting for one write.
inline constexpr std::chrono::milliseconds kPrinterTimeout{20000};

// SIGPIPE held back on the calling thread for a whole print job, from its
// first write to its end (a hard copy writes every byte on its own, and
// holding the signal for each would take three more system calls a byte).
// A SIGPIPE that one of the job's writes raised is taken away before the
// mask is put back, so EPIPE is all that is left of a reader that went
// away; one that was pending before the job stays. Hold and Release run on
// the same thread.
class SigpipeHold {
 public:
  SigpipeHold() = default;
  ~SigpipeHold() { Release(); }
  SigpipeHold(const SigpipeHold&) = delete;
  SigpipeHold& operator=(const SigpipeHold&) = delete;

  // Blocks SIGPIPE unless it is held already.
  void Hold();
  // A write of the job failed with EPIPE.
  void Raised() { raised_ = true; }
  // The job is over: SIGPIPE blocked again only if it was before Hold.
  void Release();
  bool held() const { return held_; }

 private:
  sigset_t saved_{};
  bool held_ = false;
  bool was_pending_ = false;
  bool raised_ = false;
};

// Writes all of `bytes` to `fd` (non-blocking or not), waiting at most
// `timeout` for the descriptor to take them. SIGPIPE is held in `hold`
// (from now on, if it was not yet), so a reader that has gone away gives
// EPIPE, never SIGPIPE. A failure's code is errno (ETIMEDOUT when the time
// ran out).
Status WriteWithin(int fd, std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout,
                   SigpipeHold& hold);

// The run-time result for a failed printer write's errno: 101 for a full
// disk, 160 for everything else.
std::uint16_t PrinterWriteCode(int error_number);

enum class PrinterFileKind {
  kAppend,  // a file, created when missing, the bytes appended
  kDevice,  // a device node that must exist; never created
};

class FilePrinterSink final : public PrinterSink {
 public:
  FilePrinterSink(std::string path, PrinterFileKind kind,
                  std::chrono::milliseconds timeout = kPrinterTimeout)
      : path_(std::move(path)), kind_(kind), timeout_(timeout) {}
  ~FilePrinterSink() override;
  FilePrinterSink(const FilePrinterSink&) = delete;
  FilePrinterSink& operator=(const FilePrinterSink&) = delete;

  std::uint16_t Write(std::span<const std::uint8_t> bytes) override;
  std::uint16_t EndJob() override;

 private:
  std::uint16_t Failed(int error_number);
  void CloseFile();

  std::string path_;
  PrinterFileKind kind_;
  std::chrono::milliseconds timeout_;
  int fd_ = -1;
  SigpipeHold job_hold_;
};

// A descriptor that stays the caller's (never closed here).
class DescriptorPrinterSink final : public PrinterSink {
 public:
  DescriptorPrinterSink(int fd, std::string name,
                        std::chrono::milliseconds timeout = kPrinterTimeout)
      : fd_(fd), name_(std::move(name)), timeout_(timeout) {}
  std::uint16_t Write(std::span<const std::uint8_t> bytes) override;
  std::uint16_t EndJob() override;

 private:
  int fd_;
  std::string name_;
  std::chrono::milliseconds timeout_;
  SigpipeHold job_hold_;
};

}  // namespace orvex::dos
