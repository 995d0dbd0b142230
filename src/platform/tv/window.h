// A window: a group with a frame, a title and a shadow. Tab and Shift-Tab
// move the focus through its controls; cmClose (the close icon) ends a modal
// window with cmCancel.
#pragma once

#include <string>
#include <string_view>

#include "platform/tv/group.h"

namespace orvex::tv {

class Frame;

inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfClose = 0x04;

class Window : public Group {
 public:
  Window(const Rect& bounds, std::string_view title);

  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flags, bool enable) override;
  Palette GetPalette() const override;

  std::string title;
  std::uint8_t flags = wfMove | wfClose;
  Frame* frame() const { return frame_; }

 private:
  Frame* frame_;
};

}  // namespace orvex::tv
