// Where the bytes for the DOS printer device go on Linux: a byte sink. Every
// write reports the run time's I/O result, as a write to LPT1 does on DOS: 0
// when the printer took the bytes, 160 (device write fault) when it did not
// (off line, switched off, not there, a queue that refuses the job), 101
// (disk full) when a file sink's disk is full. A sink never raises a signal:
// a reader that went away is a failed write, not SIGPIPE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orvex::dos {

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Sends all the bytes, or reports why not.
  virtual std::uint16_t Write(std::span<const std::uint8_t> bytes) = 0;
  // The job so far is complete: a print queue takes it now. 0 when nothing
  // went wrong.
  virtual std::uint16_t EndJob() { return 0; }
  // What the last failure was, in words, for the operator ("/dev/usb/lp0:
  // No such file or directory"); empty before any.
  virtual const std::string& last_error() const { return last_error_; }

 protected:
  std::uint16_t Fail(std::uint16_t code, std::string why) {
    last_error_ = std::move(why);
    return code;
  }

 private:
  std::string last_error_;
};

// Nothing behind the port: every write fails as one to a printer that is off
// line does.
class NoPrinterSink final : public PrinterSink {
 public:
  std::uint16_t Write(std::span<const std::uint8_t> bytes) override;
};

// The bytes kept in memory (tests, and what a command renders). With a
// limit, the writes that would take it past `accept_limit` bytes fail whole,
// as a printer whose buffer is full and stays full.
class MemoryPrinterSink final : public PrinterSink {
 public:
  explicit MemoryPrinterSink(std::size_t accept_limit = SIZE_MAX) : accept_limit_(accept_limit) {}
  std::uint16_t Write(std::span<const std::uint8_t> bytes) override;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // How many writes were made, the failed ones included.
  std::size_t write_count() const { return write_count_; }
  void Clear() {
    bytes_.clear();
    write_count_ = 0;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t accept_limit_;
  std::size_t write_count_ = 0;
};

// Passes every write on to `next` and keeps a copy of the bytes it took.
class CopyingPrinterSink final : public PrinterSink {
 public:
  explicit CopyingPrinterSink(std::unique_ptr<PrinterSink> next) : next_(std::move(next)) {}
  std::uint16_t Write(std::span<const std::uint8_t> bytes) override;
  std::uint16_t EndJob() override;
  const std::string& last_error() const override { return next_->last_error(); }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::unique_ptr<PrinterSink> next_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace orvex::dos
