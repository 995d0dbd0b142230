// A push button: its title (with a "~x~" hot key) on a green face with a
// shadow. Pressing it (a click, Space while it has the focus, Alt + its hot
// key anywhere in the dialog, the plain hot key when the view in focus does
// not take letters) sends its command to the dialog.
//
// The default button (bfDefault) is pressed by Enter anywhere in the dialog;
// while another button has the focus, that one takes the default role.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tv/view.h"

namespace orvex::tv {

inline constexpr std::uint8_t bfNormal = 0x00;
inline constexpr std::uint8_t bfDefault = 0x01;
inline constexpr std::uint8_t bfLeftJust = 0x02;
inline constexpr std::uint8_t bfBroadcast = 0x04;  // broadcast the command instead of sending it

class Button : public View {
 public:
  Button(const Rect& bounds, std::string_view title, Command command, std::uint8_t flags);

  void Draw() override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flags, bool enable) override;
  Palette GetPalette() const override;
  virtual void Press();

  const std::string& title() const { return title_; }
  Command command() const { return command_; }
  bool is_default() const { return am_default_; }

 private:
  void MakeDefault(bool enable);

  std::string title_;
  Command command_;
  std::uint8_t flags_;
  bool am_default_;
};

}  // namespace orvex::tv
