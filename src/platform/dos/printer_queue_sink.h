// A print queue behind LPT1: each job is piped to `lp -d QUEUE -o raw`, so
// the bytes reach the printer unchanged (the queue's filters are bypassed).
// The lp command starts with the first write of a job and is handed the job
// when it ends (EndJob): the hard copy is one job. lp is run directly, never
// through a shell, and the queue name must look like one (no blank, no
// control character, no leading "-", no "/" or "#"), so a setting cannot
// turn into another command or an option of lp.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/dos/printer_file_sink.h"
#include "platform/dos/printer_sink.h"

namespace orvex::dos {

// Whether `name` can be a print queue's name.
bool IsQueueName(std::string_view name);

class QueuePrinterSink final : public PrinterSink {
 public:
  explicit QueuePrinterSink(std::string queue, std::chrono::milliseconds timeout = kPrinterTimeout)
      : queue_(std::move(queue)), timeout_(timeout) {}
  ~QueuePrinterSink() override;
  QueuePrinterSink(const QueuePrinterSink&) = delete;
  QueuePrinterSink& operator=(const QueuePrinterSink&) = delete;

  std::uint16_t Write(std::span<const std::uint8_t> bytes) override;
  // Closes lp's input and waits (at most the time-out) for it to take the
  // job; 160 when it could not (no such queue, lp missing).
  std::uint16_t EndJob() override;

 private:
  std::uint16_t StartJob();
  // Waits for lp to end and reads what it said; its exit status, or -1.
  int FinishChild();

  std::string queue_;
  std::chrono::milliseconds timeout_;
  pid_t child_ = -1;
  int input_ = -1;     // lp's standard input
  int messages_ = -1;  // lp's standard error
  bool failed_ = false;
  SigpipeHold job_hold_;
};

}  // namespace orvex::dos
