// A label: the caption of a control, drawn from its second column, bright
// while its control has the focus. A click on it, Alt + its hot key, or the
// plain hot key when the view in focus does not take letters, moves the
// focus to the control.
#pragma once

#include <string>
#include <string_view>

#include "platform/tv/view.h"

namespace orvex::tv {

class Label : public View {
 public:
  Label(const Rect& bounds, std::string_view text, View* link);

  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  View* link() const { return link_; }

 private:
  void FocusLink(Event& event);

  std::string text_;
  View* link_;
};

}  // namespace orvex::tv
