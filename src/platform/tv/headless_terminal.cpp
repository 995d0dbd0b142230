/*
 * Plays a script of input steps to the program and keeps what it draws in memory. The script
 * methods append steps to a queue, and Read takes them from the front, running probes on the way.
 * Drawing goes through WriteCells into pending_ and becomes visible in shown_ with Present.
 * StartVideo saves the visible screen in outside_ and StopVideo brings it back. Time moves only
 * inside Read, by its timeout or by an idle step.
 */
#include "platform/tv/headless_terminal.h"

#include <algorithm>

#include "platform/tv/cp437.h"
#include "platform/tv/managers.h"

namespace orvex::tv {
namespace {

constexpr Cell kBlank{' ', 0x07};

}  // namespace

HeadlessTerminal::HeadlessTerminal(Point size, bool colour) : size_(size), colour_(colour) {
  shown_.Resize(size.x, size.y);
  shown_.Fill(kBlank);
  outside_ = shown_;
  pending_ = shown_;
}

void HeadlessTerminal::Key(KeyCode code, std::uint8_t shift_state) {
  Step step;
  step.event = Event::Key(code, shift_state);
  script_.push_back(std::move(step));
}

void HeadlessTerminal::Type(std::string_view text) {
  for (const char c : text)
    Key(KeyForCharacter(static_cast<unsigned char>(c)));
}

void HeadlessTerminal::MouseDown(Point where, std::uint8_t buttons, bool double_click) {
  Step step;
  step.event = Event::Mouse(evMouseDown, where, buttons);
  step.event.mouse.doubleClick = double_click;
  script_.push_back(std::move(step));
}

void HeadlessTerminal::MouseMove(Point where, std::uint8_t buttons) {
  Step step;
  step.event = Event::Mouse(evMouseMove, where, buttons);
  script_.push_back(std::move(step));
}

void HeadlessTerminal::MouseUp(Point where) {
  Step step;
  step.event = Event::Mouse(evMouseUp, where, 0);
  script_.push_back(std::move(step));
}

void HeadlessTerminal::Click(Point where) {
  MouseDown(where);
  MouseUp(where);
}

void HeadlessTerminal::DoubleClick(Point where) {
  // A double click is a full click followed by a second press that carries the flag, so the
  // program sees four events.
  Click(where);
  MouseDown(where, mbLeftButton, true);
  MouseUp(where);
}

void HeadlessTerminal::Wheel(Point where, int delta) {
  Step step;
  step.event = Event::Mouse(evMouseWheel, where, 0);
  step.event.mouse.wheel = delta;
  script_.push_back(std::move(step));
}

void HeadlessTerminal::Idle(int ms) {
  Step step;
  step.kind = Step::Kind::kIdle;
  step.ms = std::max(ms, 0);
  script_.push_back(std::move(step));
}

void HeadlessTerminal::Then(std::function<void()> probe) {
  Step step;
  step.kind = Step::Kind::kProbe;
  step.probe = std::move(probe);
  script_.push_back(std::move(step));
}

void HeadlessTerminal::Resize(Point size) {
  Step step;
  step.kind = Step::Kind::kResize;
  step.size = size;
  script_.push_back(std::move(step));
}

void HeadlessTerminal::HangUp() {
  Step step;
  step.kind = Step::Kind::kHangUp;
  script_.push_back(std::move(step));
}

std::string HeadlessTerminal::Utf8Row(int y) const {
  return Cp437ToUtf8(Row(y));
}

std::string HeadlessTerminal::Text(int x, int y, int width) const {
  const std::string row = Row(y);
  // Checked first because substr throws when the start lies beyond the end. A width past the row's
  // end is simply cut.
  if (x < 0 || x >= static_cast<int>(row.size())) return {};
  return row.substr(static_cast<std::size_t>(x), static_cast<std::size_t>(std::max(width, 0)));
}

Point HeadlessTerminal::Find(std::string_view text) const {
  for (int y = 0; y < shown_.height(); ++y) {
    // Row text has one byte per cell, so the offset found is the column. Text that runs on into
    // the next row is not found.
    const auto x = Row(y).find(text);
    if (x != std::string::npos) return {static_cast<int>(x), y};
  }
  return {-1, -1};
}

void HeadlessTerminal::SetOutsideRow(int y, std::string_view text) {
  if (y < 0 || y >= outside_.height()) return;
  for (int x = 0; x < outside_.width(); ++x)
    outside_.At(x, y) = Cell{x < static_cast<int>(text.size())
                                 ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(x)])
                                 : std::uint8_t{' '},
                             0x07};
  // While video is on, the new text waits in outside_ until StopVideo. Before that it must reach
  // shown_ as well, because StartVideo saves shown_ as the outside screen.
  if (!video_on_) shown_ = outside_;
}

bool HeadlessTerminal::StartVideo() {
  video_on_ = true;
  // Must come before shown_ is overwritten, or the outside text would be lost.
  outside_ = shown_;
  pending_.Resize(size_.x, size_.y);
  pending_.Fill(kBlank);
  shown_ = pending_;
  return true;
}

void HeadlessTerminal::StopVideo() {
  video_on_ = false;
  shown_ = outside_;
  cursor_shape_ = CursorShape::kUnderline;
}

void HeadlessTerminal::WriteCells(int x, int y, std::span<const Cell> cells) {
  // Writes without video leave the cells alone and are just counted, which lets a test notice
  // them.
  if (!video_on_) {
    ++writes_while_stopped_;
    return;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int cx = x + static_cast<int>(i);
    // Each cell is clipped separately: four cells from x = 78 on an 80-column screen store two,
    // and cells_written_ grows by 2.
    if (y < 0 || y >= pending_.height() || cx < 0 || cx >= pending_.width()) continue;
    pending_.At(cx, y) = cells[i];
    ++cells_written_;
  }
}

void HeadlessTerminal::SetCursor(Point at, CursorShape shape) {
  cursor_ = at;
  cursor_shape_ = shape;
}

void HeadlessTerminal::Present() {
  if (!video_on_) {
    ++writes_while_stopped_;
    return;
  }
  // A copy, so pending_ keeps the frame and the next one need write only the cells that change.
  shown_ = pending_;
  ++presents_;
}

void HeadlessTerminal::StartInput() {
  input_on_ = true;
}

void HeadlessTerminal::StopInput() {
  input_on_ = false;
}

TerminalInput HeadlessTerminal::Read(int timeout_ms) {
  TerminalInput input;
  if (!input_on_) {
    ++reads_while_stopped_;
    // Time still passes, so a caller waiting on NowMs gets on; the script is left untouched.
    now_ms_ += std::max(timeout_ms, 0);
    return input;
  }
  while (true) {
    // The queue stays empty unless steps are added, so later reads report the hang-up too.
    if (script_.empty()) {
      ran_out_ = true;
      input.kind = TerminalInput::Kind::kHangUp;
      return input;
    }
    // A reference into the queue: what is needed must be taken out before pop_front destroys the
    // step.
    Step& step = script_.front();
    switch (step.kind) {
      case Step::Kind::kEvent:
        input.kind = TerminalInput::Kind::kEvent;
        input.event = step.event;
        script_.pop_front();
        return input;
      case Step::Kind::kIdle: {
        // An idle step is spent across reads: Idle(120) read with a timeout of 50 advances the
        // clock by 50, 50 and 20, and the third read removes it. Each returns an empty input. A
        // timeout of 0 uses up none of it.
        const int advance = std::min(std::max(timeout_ms, 0), step.ms);
        now_ms_ += advance;
        step.ms -= advance;
        if (step.ms == 0) script_.pop_front();
        return input;
      }
      case Step::Kind::kProbe: {
        // Moved out and removed before the call, so a probe that adds steps or causes another read
        // does not meet itself. The loop then goes on to the next step within the same Read.
        const std::function<void()> probe = std::move(step.probe);
        script_.pop_front();
        probe();
        break;
      }
      case Step::Kind::kResize:
        // The new size is in place before the event is returned, so Size() already answers with
        // it. Both buffers are blanked, and the program has to draw everything again.
        size_ = step.size;
        pending_.Resize(size_.x, size_.y);
        pending_.Fill(kBlank);
        shown_ = pending_;
        script_.pop_front();
        input.kind = TerminalInput::Kind::kResize;
        return input;
      case Step::Kind::kHangUp:
        script_.pop_front();
        input.kind = TerminalInput::Kind::kHangUp;
        return input;
    }
  }
}

// The terminal must outlive this object, since its address is what gets installed. These do not
// nest: the destructor installs null, not the terminal that was in use before.
ScopedTerminal::ScopedTerminal(Terminal& terminal) {
  UseTerminal(&terminal);
}

ScopedTerminal::~ScopedTerminal() {
  UseTerminal(nullptr);
}

}  // namespace orvex::tv
