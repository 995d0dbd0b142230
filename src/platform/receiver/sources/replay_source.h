// A signal replayed on the machine's clock: samples from a reader (an audio
// file, raw PCM, the test transmitter) go through a receiver interface, and sample n
// lies at connect time + n / sample rate. Audio is read a block at a time,
// only as far as the next edge, so a long recording never sits in memory.
// A replay runs once; connecting it again goes on from the last edge it
// delivered, at the new connect time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/receiver/dsp/receiver_interface.h"
#include "platform/receiver/sources/edge_pipeline.h"
#include "platform/receiver/sources/sample_reader.h"
#include "platform/receiver/sources/signal_source.h"

namespace orvex::receiver {

class ReplaySource : public SignalSource {
 public:
  ReplaySource(std::string description, std::unique_ptr<SampleReader> reader,
               const InterfaceParams& interface);
  ~ReplaySource() override;

  // Another interface (or the same one tuned anew): a decode chooses it from
  // the start of the signal, and again for each further transmission it
  // receives. The new one takes the samples from where the old one stopped
  // reading; the edges the old one found are still delivered.
  void SetInterface(const InterfaceParams& interface);
  // Reading and converting on a thread of their own, ahead of the machine,
  // while the replay is connected (EdgePipeline): for a reader that never
  // keeps a read waiting, such as a file's. The same edges come out.
  void ConvertAhead() { convert_ahead_ = true; }
  // Samples taken from the reader so far, up to the end of the block whose
  // edges are being delivered.
  std::int64_t samples_taken() const { return samples_processed_; }

  pc::MachineTime NextEventTime() const override;
  void RunEvent() override;
  bool Ended() const override { return reader_ended_ && next_edge_ == edges_.size(); }
  // Why the stream ended early, if it did (a read error); success otherwise.
  // Not while connected with ConvertAhead.
  const Status& status() const { return reader_->status(); }

 protected:
  void Start(pc::MachineTime start) override;
  void Stop() override;

 private:
  static constexpr std::size_t kBlockSamples = 4096;

  // Moves on to the next edge, reading and converting blocks until one is
  // waiting or the stream ends.
  void Refill();
  // The machine times of the edges of a block, all at once: the machine
  // then finds each one waiting.
  void TimeEdges();

  std::unique_ptr<SampleReader> reader_;
  std::unique_ptr<ReceiverInterface> interface_;
  double nanos_per_sample_;
  pc::MachineTime start_ = 0;
  std::vector<float> block_;
  std::vector<SquaredEdge> edges_;
  std::vector<pc::MachineTime> edge_times_;  // of edges_, one each
  std::size_t next_edge_ = 0;
  pc::MachineTime next_time_ = pc::kNever;  // of edges_[next_edge_]
  double delivered_position_ = 0;           // sample position of the last edge delivered
  std::int64_t samples_processed_ = 0;      // read and given to an interface so far
  double interface_start_ = 0;              // where the present interface began
  bool reader_ended_ = false;
  bool convert_ahead_ = false;
  // With ConvertAhead, from the first Start; destroyed before the reader
  // and the interface it uses.
  std::unique_ptr<EdgePipeline> pipeline_;
  std::int64_t pipeline_base_ = 0;  // samples_processed_ when the pipeline began
  EdgePipeline::Block piped_;
};

}  // namespace orvex::receiver
