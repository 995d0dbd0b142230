// A capture that settles its receiver from the transmission itself: while
// the start tone and the phasing lines come in, something beside the
// station's own waits surveys them and retunes the reception under way
// (line rate, clock, black and white, phasing) before the first picture
// line. The live auto of decode/live_auto.h is one; without one installed
// the capture waits for the start tone and phasing as the settings say.
//
// What it surveys comes from the serial-port interrupt itself: every
// counted edge's period in timer ticks, as EdgeInterrupt times it, handed to
// an edge observer.
#pragma once

#include <cstdint>

namespace orvex {

class LiveStart {
 public:
  virtual ~LiveStart() = default;
  // Runs between StartReceiver and the first picture line, instead of
  // WaitForStart, and with the same result: 27 to abort, anything else to
  // go on. It may change TheSettings and TheReceiverParams and retune the
  // reception (RetuneReceiver); the capture takes its geometry from the
  // receiver parameters afterwards.
  virtual std::uint8_t WaitForStart() = 0;
  // After each received line of the picture, between lines.
  virtual void AfterLine() = 0;
  // The run is over (before StopReceiver), with its result key.
  virtual void Finished(std::uint8_t result_key) = 0;
};

// The live start for the captures to come; nullptr: the station's waits.
void SetLiveStart(LiveStart* start);
LiveStart* InstalledLiveStart();

// Called at interrupt level for every counted edge with its period in timer
// ticks, after the resampler has taken it; nullptr: no observer.
using EdgeObserver = void (*)(void* context, std::uint16_t period);
void SetEdgeObserver(EdgeObserver observer, void* context);

struct LiveStartState {
  LiveStart* start = nullptr;
  EdgeObserver observer = nullptr;
  void* observer_context = nullptr;
  bool operator==(const LiveStartState&) const = default;
};

}  // namespace orvex
