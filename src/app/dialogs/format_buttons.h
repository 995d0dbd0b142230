// The format choice of the picture-open dialog: "F~i~g", "~G~IF", "~T~IF".
// Choosing one lists the files of that format in the dialog's file list
// (its mask: "*.FIG", "*.GIF", "*.TIF", which match both cases of the
// extension); what was typed into the name line stays. The choice only
// narrows the list: the reader follows the chosen file's own extension.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/tv/radio_buttons.h"

namespace orvex {

inline constexpr std::uint16_t kFormatButtonsFig = 0;
inline constexpr std::uint16_t kFormatButtonsGif = 1;
inline constexpr std::uint16_t kFormatButtonsTif = 2;

// The wildcard of a format button's value; "*.FIG" for any other.
std::string_view FormatMask(std::uint16_t value);

class FormatButtons : public tv::RadioButtons {
 public:
  explicit FormatButtons(const tv::Rect& bounds);

  // The radio buttons' handling first; when they took the event, the owner
  // file dialog lists its directory through the chosen format's mask.
  void HandleEvent(tv::Event& event) override;
};

}  // namespace orvex
