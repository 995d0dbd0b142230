/*
 * Keeps the state and rows of a reception behind one mutex, written by one side and copied out by
 * the other. Each change raises a version number, and each row remembers the version that last
 * touched it. A reader hands back the version it holds and gets just the newer rows.
 */
#include "web/reception_publisher.h"

#include <algorithm>

namespace orvex::web {
namespace {

constexpr std::uint8_t kWhite = 255;

}  // namespace

std::string_view ReceptionStateName(ReceptionState state) {
  switch (state) {
    case ReceptionState::kWaiting:
      return "waiting";
    case ReceptionState::kStartTone:
      return "start tone";
    case ReceptionState::kPhasing:
      return "phasing";
    case ReceptionState::kReceiving:
      return "receiving";
    case ReceptionState::kSaved:
      return "saved";
  }
  return "waiting";
}

void ReceptionPublisher::Changed() {
  // The caller must hold mutex_, which is not recursive and so can't be taken again here.
  ++status_.version;
}

void ReceptionPublisher::SetState(ReceptionState state) {
  const std::lock_guard lock(mutex_);
  status_.state = state;
  Changed();
}

void ReceptionPublisher::BeginPicture(std::size_t width, std::string_view label) {
  const std::lock_guard lock(mutex_);
  // The new number tells readers to drop their rows; the version runs on and is not reset.
  ++picture_;
  rows_.clear();
  row_versions_.clear();
  status_.state = ReceptionState::kReceiving;
  status_.line = 0;
  status_.label = label;
  status_.width = std::min(width, kMaxWidth);
  status_.rows = 0;
  Changed();
}

void ReceptionPublisher::SetLine(int line) {
  const std::lock_guard lock(mutex_);
  status_.line = line;
  Changed();
}

void ReceptionPublisher::PutRow(std::size_t row, std::span<const std::uint8_t> grey) {
  const std::lock_guard lock(mutex_);
  // A row may replace an old one or follow directly on the last; one that would leave a gap is
  // dropped.
  if (row > rows_.size() || row >= kMaxRows) return;
  // The version must rise before the row is stamped: a reader at 7 takes the row only because it
  // bears 8.
  Changed();
  if (row == rows_.size()) {
    rows_.emplace_back(status_.width, kWhite);
    row_versions_.push_back(0);
    status_.rows = rows_.size();
  }
  std::vector<std::uint8_t>& pixels = rows_[row];
  const std::size_t count = std::min(grey.size(), pixels.size());
  std::copy_n(grey.begin(), count, pixels.begin());
  std::fill(pixels.begin() + static_cast<long>(count), pixels.end(), kWhite);
  row_versions_[row] = status_.version;
}

void ReceptionPublisher::Saved(std::string_view path) {
  const std::lock_guard lock(mutex_);
  status_.state = ReceptionState::kSaved;
  status_.last_saved = path;
  Changed();
}

ReceptionStatus ReceptionPublisher::Status() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

void ReceptionPublisher::Update(LiveRows& live) const {
  const std::lock_guard lock(mutex_);
  if (live.picture != picture_) {
    live.picture = picture_;
    // Row stamps are at least 1, so 0 makes every row count as new.
    live.version = 0;
    live.rows.clear();
  }
  live.width = status_.width;
  live.rows.resize(rows_.size());
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (row_versions_[row] > live.version) live.rows[row] = rows_[row];
  }
  live.version = status_.version;
}

}  // namespace orvex::web
