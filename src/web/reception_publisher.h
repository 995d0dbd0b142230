// What the web view shows of a reception under way: the station's state
// (waiting, start tone, phasing, receiving line N, saved), the rows received
// so far, and the last picture saved. The reception publishes into it from
// its own thread; the web server's threads read it. A call on either side
// holds the lock only to copy a few values or the rows that changed, so a
// slow or vanished client (whose thread is in the network, not here) never
// holds the reception up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::web {

enum class ReceptionState { kWaiting, kStartTone, kPhasing, kReceiving, kSaved };

// "waiting", "start tone", "phasing", "receiving", "saved".
std::string_view ReceptionStateName(ReceptionState state);

struct ReceptionStatus {
  ReceptionState state = ReceptionState::kWaiting;
  int line = 0;               // the lines received of the picture under way (or just saved)
  std::string label;          // the picture's label
  std::size_t width = 0;      // pixels a row of the picture
  std::size_t rows = 0;       // its rows so far
  std::string last_saved;     // "DAY/PICTURE" in the archive; empty before the first
  std::uint64_t version = 0;  // changes with every change of the above or of a row
};

// The rows a reader holds of the picture under way, brought up to date by
// ReceptionPublisher::Update.
struct LiveRows {
  std::uint64_t picture = 0;  // which picture the rows are of (BeginPicture counts)
  std::uint64_t version = 0;
  std::size_t width = 0;
  std::vector<std::vector<std::uint8_t>> rows;  // grey levels: 0 black .. 255 white
};

class ReceptionPublisher {
 public:
  // A picture holds at most this many rows of at most this many pixels;
  // rows past them are not shown.
  static constexpr std::size_t kMaxRows = 8192;
  static constexpr std::size_t kMaxWidth = 8192;

  // The reception's side.
  // Waiting, start tone or phasing (receiving and saved come with the
  // calls below).
  void SetState(ReceptionState state);
  // A picture begins: its rows are `width` pixels; the state is receiving
  // line 0 and the rows of the picture before are gone.
  void BeginPicture(std::size_t width, std::string_view label);
  void SetLine(int line);
  // Row `row` of the picture (0 is the top; at most one past the last, which
  // adds it) takes these grey levels (0 black .. 255 white); a shorter row is
  // filled with white, a longer one cut.
  void PutRow(std::size_t row, std::span<const std::uint8_t> grey);
  // The picture was saved as `path` ("DAY/PICTURE" in the archive): the
  // state is saved; its rows stay on show until the next picture begins.
  void Saved(std::string_view path);

  // The web server's side.
  ReceptionStatus Status() const;
  // Copies into `rows` what changed since its version (the whole picture
  // when a new one began).
  void Update(LiveRows& rows) const;

 private:
  void Changed();

  mutable std::mutex mutex_;
  ReceptionStatus status_;
  std::uint64_t picture_ = 0;
  std::vector<std::vector<std::uint8_t>> rows_;
  std::vector<std::uint64_t> row_versions_;  // the version in which each row last changed
};

}  // namespace orvex::web
