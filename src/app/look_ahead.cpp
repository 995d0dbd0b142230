#include "app/look_ahead.h"

#include <cmath>
#include <vector>


namespace orvex {
namespace {

// The survey is asked again after every block; the start tone and the
// phasing lines of a transmission take some 30 s.
constexpr double kBlockSeconds = 5;

}  // namespace

LookAheadResult LookAhead(receiver::LookAheadReader& reader,
                          const receiver::InterfaceParams& interface, bool both_edges,
                          bool (*keep_reading)()) {
  LookAheadResult result;
  result.sample_rate_hz = reader.sample_rate_hz();
  // The interface the replay puts in front of the serial port, on its own.
  const std::unique_ptr<receiver::ReceiverInterface> edges_of =
      receiver::MakeReceiverInterface(interface, result.sample_rate_hz);
  ReadingTrack track(result.sample_rate_hz, both_edges);
  const auto block = static_cast<std::size_t>(std::ceil(kBlockSeconds * result.sample_rate_hz));
  const auto most = static_cast<std::size_t>(std::ceil(kLookAheadSeconds * result.sample_rate_hz));
  std::vector<receiver::SquaredEdge> edges;
  while (reader.ahead().size() < most && !reader.ended() && keep_reading()) {
    const std::span<const float> samples =
        reader.ReadAhead(std::min(block, most - reader.ahead().size()));
    edges.clear();
    edges_of->Process(samples, edges);
    for (const receiver::SquaredEdge& edge : edges)
      track.AddEdge(edge.sample_position, edge.high);
    result.survey = SurveySignal(track);
    if (!result.survey.wants_more) break;
  }
  return result;
}

}  // namespace orvex
