/*
 * Owns child views, passes events, state and data on to them, and runs modal loops. Execute
 * fetches an event and hands it to HandleEvent, which picks the children by event class; RouteTo
 * then filters by disabled state and event mask. A handler ends the loop by calling EndModal,
 * which stores end_state_ for Execute to test once the handler has returned. Focus changes pass
 * through SetCurrent, which keeps current_ and the children's sfSelected and sfFocused flags in
 * step.
 */
#include "platform/tv/group.h"

#include <algorithm>

#include "platform/tv/draw_context.h"
#include "platform/tv/program.h"
#include "platform/tv/tv_state.h"

namespace orvex::tv {
namespace {

bool CanFocus(const View& view) {
  return view.GetState(sfVisible) && !view.GetState(sfDisabled) &&
         (view.options & ofSelectable) != 0;
}

}  // namespace

Group::Group(const Rect& bounds) : View(bounds) {
  // A group accepts every event class, because its children's own masks do the filtering further
  // down.
  event_mask = 0xFFFF;
}

Group::~Group() {
  // Children go first, while they can still reach their owner.
  current_ = nullptr;
  while (!children_.empty())
    children_.pop_back();
}

void Group::InsertView(std::unique_ptr<View> view) {
  if (!view) return;
  if ((view->options & ofCenterX) != 0) view->origin.x = (size.x - view->size.x) / 2;
  if ((view->options & ofCenterY) != 0) view->origin.y = (size.y - view->size.y) / 2;
  View* raw = view.get();
  // The owner must be set before SetCurrent and DrawView, since both can lead the view to look for
  // it.
  raw->owner_ = this;
  children_.push_back(std::move(view));
  if (CanFocus(*raw)) SetCurrent(raw);
  DrawView();
}

std::unique_ptr<View> Group::Remove(View* view) {
  const auto it = std::find_if(children_.begin(), children_.end(),
                               [view](const std::unique_ptr<View>& c) { return c.get() == view; });
  if (it == children_.end()) return nullptr;
  // Done while the view is still a child, so that it loses its selected and focused flags before
  // it is handed back.
  if (current_ == view) SetCurrent(nullptr);
  std::unique_ptr<View> removed = std::move(*it);
  children_.erase(it);
  removed->owner_ = nullptr;
  if (Tv().top_view == view) Tv().top_view = nullptr;
  // Comes after the erase, so the view just removed cannot be chosen again.
  ResetCurrent();
  DrawView();
  return removed;
}

bool Group::Holds(const View* view) const {
  return std::any_of(children_.begin(), children_.end(),
                     [view](const std::unique_ptr<View>& c) { return c.get() == view; });
}

// `view` must be null or a child of this group. current_ changes before any flag does, so code run
// from SetState already sees the new current view. The old view gives up the focus before the new
// one takes it, and the new one gets it only if the group itself has it.
void Group::SetCurrent(View* view) {
  if (current_ == view) return;
  View* old = current_;
  current_ = view;
  if (old != nullptr) {
    if (old->GetState(sfFocused)) old->SetState(sfFocused, false);
    old->SetState(sfSelected, false);
  }
  if (view != nullptr) {
    view->SetState(sfSelected, true);
    if (GetState(sfFocused)) view->SetState(sfFocused, true);
  }
}

void Group::ResetCurrent() {
  if (current_ != nullptr && CanFocus(*current_)) return;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (CanFocus(**it)) {
      SetCurrent(it->get());
      return;
    }
  }
  SetCurrent(nullptr);
}

void Group::MoveFocus(int step) {
  const auto n = static_cast<int>(children_.size());
  if (n == 0) return;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (children_[static_cast<std::size_t>(i)].get() == current_) start = i;
  // Without a current view the start is chosen so that the first step lands on the first child
  // going forward, or the last going back.
  if (start < 0) start = step > 0 ? n - 1 : 0;
  for (int k = 1; k <= n; ++k) {
    // The added n keeps the index from going negative: with 3 children, start 0 and step -1, (-1 %
    // 3 + 3) % 3 = 2. At k = n the search is back at the start, so a lone focusable view keeps the
    // focus.
    const int i = ((start + step * k) % n + n) % n;
    View* candidate = children_[static_cast<std::size_t>(i)].get();
    if (CanFocus(*candidate)) {
      SetCurrent(candidate);
      return;
    }
  }
}

void Group::FocusNext() {
  MoveFocus(1);
}

void Group::FocusPrevious() {
  MoveFocus(-1);
}

Command Group::ExecView(View& view) {
  Group* home = view.owner() != nullptr ? view.owner() : this;
  TvState& tv = Tv();
  // Saved in a local for each run, so nested modal runs restore top_view in reverse order.
  View* const saved_top = tv.top_view;
  View* const saved_current = home->Current();
  tv.top_view = &view;
  home->SetCurrent(&view);
  // EndModal tests this flag to decide whether the command ends this view's loop, so it must be
  // set before Execute.
  view.SetState(sfModal, true);
  const Command result = view.Execute();
  view.SetState(sfModal, false);
  // The earlier view may have been removed during the run; Holds compares just the pointer and
  // does not touch the view.
  if (home->Holds(saved_current)) home->SetCurrent(saved_current);
  home->ResetCurrent();
  tv.top_view = saved_top;
  return result;
}

void Group::Draw() {
  for (std::size_t i = 0; i < children_.size(); ++i)
    DrawChild(*children_[i]);
}

void Group::RouteTo(View* view, Event& event) {
  if (view == nullptr || event.what == evNothing) return;
  // A disabled view gets no keys, commands or mouse events but still hears broadcasts.
  if (view->GetState(sfDisabled) && (event.what & (positionalEvents | focusedEvents)) != 0) return;
  if ((event.what & view->event_mask) == 0) return;
  view->HandleEvent(event);
}

void Group::RouteToAll(Event& event, std::uint16_t option) {
  // By index: a handler may insert or remove views.
  for (std::size_t i = 0; i < children_.size() && event.what != evNothing; ++i) {
    View* child = children_[i].get();
    if (option == 0 || (child->options & option) != 0) RouteTo(child, event);
  }
}

void Group::HandleEvent(Event& event) {
  View::HandleEvent(event);
  // A handler can run a nested modal loop that routes through this group again, so the phase is
  // put back at the end.
  const Phase saved = phase_;
  if ((event.what & focusedEvents) != 0) {
    phase_ = Phase::kPreProcess;
    // A current view that also has ofPreProcess or ofPostProcess can be offered the same event
    // more than once; phase_ lets it tell the passes apart.
    RouteToAll(event, ofPreProcess);
    phase_ = Phase::kFocused;
    RouteTo(current_, event);
    phase_ = Phase::kPostProcess;
    RouteToAll(event, ofPostProcess);
  } else if ((event.what & positionalEvents) != 0) {
    phase_ = Phase::kFocused;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      View* child = it->get();
      if (child->GetState(sfVisible) && child->MouseInView(event.mouse.where)) {
        RouteTo(child, event);
        // The topmost view hit ends the search even if RouteTo refuses it, so a click on a
        // disabled view does not reach the one beneath. It also means the iterator is not used
        // after a handler that may have changed children_.
        break;
      }
    }
  } else if (event.what != evNothing) {
    phase_ = Phase::kFocused;
    RouteToAll(event, 0);
  }
  phase_ = saved;
}

bool Group::Valid(Command command) {
  // The first child to refuse settles it, and those after it are not asked. An empty group agrees.
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (!children_[i]->Valid(command)) return false;
  return true;
}

std::size_t Group::DataSize() {
  std::size_t total = 0;
  for (const auto& child : children_)
    total += child->DataSize();
  return total;
}

void Group::GetData(std::span<std::byte> rec) {
  std::size_t offset = 0;
  for (const auto& child : children_) {
    const std::size_t n = child->DataSize();
    if (n == 0) continue;
    // Children of sizes 2, 0 and 4 get bytes 0-1, nothing, and 2-5. With a record of 5 bytes the
    // last one does not fit, and the transfer stops there. SetData walks the same way, so both
    // agree on the layout.
    if (offset + n > rec.size()) return;
    child->GetData(rec.subspan(offset, n));
    offset += n;
  }
}

void Group::SetData(std::span<const std::byte> rec) {
  std::size_t offset = 0;
  for (const auto& child : children_) {
    const std::size_t n = child->DataSize();
    if (n == 0) continue;
    if (offset + n > rec.size()) return;
    child->SetData(rec.subspan(offset, n));
    offset += n;
  }
}

HelpCtx Group::GetHelpCtx() {
  // The innermost current view with a context of its own wins; the group's own is the fallback.
  HelpCtx h = current_ != nullptr ? current_->GetHelpCtx() : hcNoContext;
  if (h == hcNoContext) h = View::GetHelpCtx();
  return h;
}

void Group::SetState(std::uint16_t flags, bool enable) {
  View::SetState(flags, enable);
  if ((flags & (sfActive | sfDragging)) != 0)
    for (const auto& child : children_)
      child->SetState(flags & (sfActive | sfDragging), enable);
  // Focus goes down the chain of current views alone, while active and dragging go to each child.
  if ((flags & sfFocused) != 0 && current_ != nullptr) current_->SetState(sfFocused, enable);
}

void Group::ChangeBounds(const Rect& bounds) {
  // Must be worked out before Locate changes `size`. A width going from 40 to 50 gives delta (10,
  // 0); a plain move gives (0, 0), and the children, placed relative to the group, stay as they
  // are.
  const Point delta{bounds.Width() - size.x, bounds.Height() - size.y};
  Locate(bounds);
  if (delta == Point{0, 0}) return;
  for (const auto& child : children_)
    child->ChangeBounds(child->CalcBounds(delta));
}

Command Group::Execute() {
  do {
    end_state_ = 0;
    do {
      Event event;
      GetEvent(event);
      // Tested after GetEvent and before the event is handled. Returning here skips Valid, so no
      // view can hold up the end of the program: nested loops return cmCancel and the program's
      // own returns cmQuit.
      if (ProgramEnding()) {
        end_state_ = this == Tv().program ? cmQuit : cmCancel;
        return end_state_;
      }
      HandleEvent(event);
    } while (end_state_ == 0);
  } while (!Valid(end_state_));
  return end_state_;
}

void Group::EndModal(Command command) {
  if (GetState(sfModal))
    end_state_ = command;
  else
    View::EndModal(command);
}

}  // namespace orvex::tv
