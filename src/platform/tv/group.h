// A group: a view made of views, which it owns. Insertion order is
// everything: later views lie over earlier ones, Tab moves the focus in that
// order, and data transfer hands each view its slice of the record in that
// order.
//
// The focus: each group has a current view (sfSelected); it is focused
// (sfFocused) when the group is. Inserting a visible selectable view makes
// it the current one, so after building a dialog its last selectable
// control has the focus, and FocusNext() from there moves to the first.
//
// Events: keys and commands go to the views with ofPreProcess, then the
// current view, then the views with ofPostProcess (phase() tells a view
// which); mouse events to the topmost view under the mouse; broadcasts to
// every view. Routing stops when a view clears the event.
//
// Modal execution: ExecView(view) runs a nested event loop in which `view`
// gets every event, until something calls EndModal(command) and the view
// agrees (Valid(command)); the command is the result.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tv/view.h"

namespace orvex::tv {

class Group : public View {
 public:
  enum class Phase { kFocused, kPreProcess, kPostProcess };

  explicit Group(const Rect& bounds);
  ~Group() override;

  // Takes the view; centres it when its options say so. Returns it.
  template <class V>
  V* Insert(std::unique_ptr<V> view) {
    V* raw = view.get();
    InsertView(std::unique_ptr<View>(std::move(view)));
    return raw;
  }
  // Gives a view back (nullptr when it is not one of this group's).
  std::unique_ptr<View> Remove(View* view);

  const std::vector<std::unique_ptr<View>>& children() const { return children_; }
  bool Holds(const View* view) const;
  View* Current() const { return current_; }
  Phase phase() const { return phase_; }

  void SetCurrent(View* view);
  // Makes the topmost visible selectable view current when the current one
  // is gone, hidden or not selectable.
  void ResetCurrent();
  // The next (previous) visible, enabled, selectable view in insertion
  // order becomes current, wrapping round.
  void FocusNext();
  void FocusPrevious();

  // Runs `view` modally here: inserted for the run, handed back after it.
  template <class V>
  Command ExecView(std::unique_ptr<V>& view) {
    if (!view) return cmCancel;
    V* raw = Insert(std::move(view));
    const Command result = ExecView(*raw);
    view.reset(static_cast<V*>(Remove(raw).release()));
    return result;
  }
  // Runs a view modally where it already is (in this group or another).
  Command ExecView(View& view);

  void Draw() override;
  void HandleEvent(Event& event) override;
  bool Valid(Command command) override;
  std::size_t DataSize() override;
  void GetData(std::span<std::byte> rec) override;
  void SetData(std::span<const std::byte> rec) override;
  HelpCtx GetHelpCtx() override;
  void SetState(std::uint16_t flags, bool enable) override;
  void ChangeBounds(const Rect& bounds) override;
  Command Execute() override;
  void EndModal(Command command) override;

 protected:
  Command end_state_ = 0;

 private:
  void InsertView(std::unique_ptr<View> view);
  void RouteTo(View* view, Event& event);
  void RouteToAll(Event& event, std::uint16_t option);
  void MoveFocus(int step);

  std::vector<std::unique_ptr<View>> children_;
  View* current_ = nullptr;
  Phase phase_ = Phase::kFocused;
};

}  // namespace orvex::tv
