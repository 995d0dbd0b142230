#include "decode/look_ahead.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/receiver/dsp/interface_classifier.h"

namespace orvex {
namespace {

// The survey is asked again after every block; the start tone and the
// phasing lines of a transmission take some 30 s.
constexpr double kBlockSeconds = 5;

// The interface for what the classifier heard: the satellites' subcarrier
// needs am; an fm signal, HF fax, takes the station's HF fax interface.
receiver::InterfaceKind InterfaceFor(const receiver::InterfaceHearing& hearing) {
  return hearing.kind == receiver::InterfaceKind::kAm ? receiver::InterfaceKind::kAm
                                                      : receiver::kHfFaxInterface;
}

class EdgeTrack {
 public:
  EdgeTrack(const receiver::InterfaceParams& interface, double sample_rate_hz, bool both_edges)
      : interface_(receiver::MakeReceiverInterface(interface, sample_rate_hz)),
        track_(sample_rate_hz, both_edges) {}
  void Take(std::span<const float> samples) {
    edges_.clear();
    interface_->Process(samples, edges_);
    for (const receiver::SquaredEdge& edge : edges_)
      track_.AddEdge(edge.sample_position, edge.high);
  }
  const ReadingTrack& track() const { return track_; }

 private:
  std::unique_ptr<receiver::ReceiverInterface> interface_;
  ReadingTrack track_;
  std::vector<receiver::SquaredEdge> edges_;
};

}  // namespace

LookAheadResult LookAhead(receiver::LookAheadReader& reader, const LookAheadSetup& setup) {
  LookAheadResult result;
  result.sample_rate_hz = reader.sample_rate_hz();
  result.interface = setup.interface.kind;
  const auto block = static_cast<std::size_t>(std::ceil(kBlockSeconds * result.sample_rate_hz));
  const auto most = static_cast<std::size_t>(std::ceil(kLookAheadSeconds * result.sample_rate_hz));
  std::optional<EdgeTrack> edges;
  auto start_edges = [&] {
    receiver::InterfaceParams interface = setup.interface;
    interface.kind = result.interface;
    edges.emplace(interface, result.sample_rate_hz, setup.both_edges);
    edges->Take(reader.ahead());
    // What was taken need not stay in memory if the input can be read
    // again: a file's is, once the reception begins.
    reader.Forget();
  };
  if (setup.interface_given) start_edges();
  const auto keep_reading = [&] { return setup.stop == nullptr || !setup.stop->stopped(); };
  while (reader.ahead_count() < most && !reader.ended() && keep_reading()) {
    const std::span<const float> samples =
        reader.ReadAhead(std::min(block, most - reader.ahead_count()));
    if (!edges) {
      // Each block is heard on its own until one is am or fm (a recording
      // may begin with silence); the edges then start from the first sample.
      const receiver::InterfaceHearing hearing =
          receiver::ClassifyInterface(samples, result.sample_rate_hz);
      const bool last = reader.ended() || reader.ahead_count() >= most;
      if (!hearing.kind && !last) continue;
      result.interface = InterfaceFor(hearing);
      result.heard = receiver::DescribeHearing(hearing);
      start_edges();
    } else {
      edges->Take(samples);
    }
    result.survey = SurveySignal(edges->track());
    if (!result.survey.wants_more) break;
  }
  if (!edges) {
    // Stopped (or no input) before anything was heard.
    result.interface = setup.interface_given ? setup.interface.kind : receiver::kHfFaxInterface;
  }
  return result;
}

}  // namespace orvex
