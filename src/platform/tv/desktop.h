// The desktop: the area between the menu bar and the status line, a patterned
// background beneath the dialogs that run on it.
#pragma once

#include <cstdint>

#include "platform/tv/group.h"

namespace orvex::tv {

class Background : public View {
 public:
  Background(const Rect& bounds, std::uint8_t pattern);
  void Draw() override;
  Palette GetPalette() const override;

 private:
  std::uint8_t pattern_;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);
  Background* background() const { return background_; }

 private:
  Background* background_;
};

}  // namespace orvex::tv
