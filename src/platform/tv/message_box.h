// Message boxes: a small dialog centred on the desktop with a text and one
// or more buttons, run modally; the result is the command of the button
// pressed (cmOK, cmCancel, cmYes, cmNo), cmCancel for Esc. The style gives
// the title. The first button is the default (Enter).
//
//   tv::MessageBox("\x03" "File not found.", tv::mfError | tv::mfOKButton);
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/tv/commands.h"
#include "platform/tv/geometry.h"

namespace orvex::tv {

inline constexpr std::uint16_t mfWarning = 0x0000;
inline constexpr std::uint16_t mfError = 0x0001;
inline constexpr std::uint16_t mfInformation = 0x0002;
inline constexpr std::uint16_t mfConfirmation = 0x0003;

inline constexpr std::uint16_t mfYesButton = 0x0100;
inline constexpr std::uint16_t mfNoButton = 0x0200;
inline constexpr std::uint16_t mfOKButton = 0x0400;
inline constexpr std::uint16_t mfCancelButton = 0x0800;
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// The size of a message box: 40 x 9 cells.
inline constexpr Point kMessageBoxSize = {40, 9};

Command MessageBox(std::string_view text, std::uint16_t options);
// The same in given bounds on the desktop.
Command MessageBoxRect(const Rect& bounds, std::string_view text, std::uint16_t options);

}  // namespace orvex::tv
