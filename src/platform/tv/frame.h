// A window's frame: the border (double while the window is active, single
// otherwise), the title centred in the top row and the close icon "[■]" at
// its left. It also paints the window's interior. A click on the close icon
// sends cmClose; dragging the top row moves the window.
#pragma once

#include "platform/tv/view.h"

namespace orvex::tv {

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);
  void Draw() override;
  void HandleEvent(Event& event) override;
  Palette GetPalette() const override;

  // Columns of the close icon in the top row.
  static constexpr int kCloseIconLeft = 2;
  static constexpr int kCloseIconWidth = 3;
};

}  // namespace orvex::tv
