#include "platform/tv/palette.h"

#include <array>

namespace orvex::tv {
namespace {

// Blue desktop, grey menus and dialogs, green buttons, cyan clusters and
// lists, blue input lines.
constexpr std::array<std::uint8_t, 36> kColour = {
    0x17,                                // 1 desktop
    0x70, 0x78, 0x74, 0x20, 0x28, 0x24,  // 2..7 menu, status line
    0x70, 0x7F, 0x7A,                    // 8..10 frame passive, active, icon
    0x13, 0x13,                          // 11, 12 scroll bar page, controls
    0x70,                                // 13 static text
    0x70, 0x7F, 0x7E,                    // 14..16 label normal, highlight, shortcut
    0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70,  // 17..22 button
    0x30, 0x3F, 0x3E,                    // 23..25 cluster
    0x1F, 0x2F, 0x1A,                    // 26..28 input line
    0x20, 0x72,                          // 29, 30 history
    0x30, 0x2F, 0x3E, 0x31,              // 31..34 list
    0x30,                                // 35 info pane
    0x38,                                // 36 cluster disabled
};

// Only normal (0x07), bright (0x0F) and reverse (0x70, 0x7F) cells.
constexpr std::array<std::uint8_t, 36> kMonochrome = {
    0x07,                                // 1 desktop
    0x70, 0x70, 0x7F, 0x07, 0x07, 0x0F,  // 2..7 menu, status line
    0x07, 0x0F, 0x0F,                    // 8..10 frame
    0x07, 0x07,                          // 11, 12 scroll bar
    0x07,                                // 13 static text
    0x07, 0x0F, 0x0F,                    // 14..16 label
    0x70, 0x70, 0x0F, 0x70, 0x7F, 0x07,  // 17..22 button
    0x07, 0x0F, 0x0F,                    // 23..25 cluster
    0x70, 0x07, 0x7F,                    // 26..28 input line
    0x70, 0x07,                          // 29, 30 history
    0x07, 0x70, 0x0F, 0x07,              // 31..34 list
    0x07,                                // 35 info pane
    0x07,                                // 36 cluster disabled
};

constexpr std::array<std::uint8_t, 1> kBackground = {1};
constexpr std::array<std::uint8_t, 6> kMenu = {2, 3, 4, 5, 6, 7};
constexpr std::array<std::uint8_t, 29> kDialog = {8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                  18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                                  28, 29, 30, 31, 32, 33, 34, 35, 36};
constexpr std::array<std::uint8_t, 3> kFrame = {1, 2, 3};
constexpr std::array<std::uint8_t, 3> kScrollBar = {4, 5, 5};
constexpr std::array<std::uint8_t, 1> kStaticText = {6};
constexpr std::array<std::uint8_t, 4> kLabel = {7, 8, 9, 9};
constexpr std::array<std::uint8_t, 8> kButton = {10, 11, 12, 13, 14, 14, 14, 15};
constexpr std::array<std::uint8_t, 5> kCluster = {16, 17, 18, 18, 29};
constexpr std::array<std::uint8_t, 4> kInputLine = {19, 19, 20, 21};
constexpr std::array<std::uint8_t, 2> kHistory = {22, 23};
constexpr std::array<std::uint8_t, 5> kListViewer = {24, 24, 25, 26, 27};
constexpr std::array<std::uint8_t, 1> kInfoPane = {28};
// The history window lies inside a dialog: its frame and scroll bar take the
// dialog's, its list (entries 6..9) the dialog's list colours.
constexpr std::array<std::uint8_t, 9> kHistoryWindow = {1, 2, 3, 4, 5, 24, 25, 26, 27};
constexpr std::array<std::uint8_t, 5> kHistoryViewer = {6, 6, 7, 8, 9};

}  // namespace

Palette ApplicationColourPalette() {
  return kColour;
}
Palette ApplicationMonochromePalette() {
  return kMonochrome;
}

namespace palettes {
Palette Background() {
  return kBackground;
}
Palette Menu() {
  return kMenu;
}
Palette Dialog() {
  return kDialog;
}
Palette Frame() {
  return kFrame;
}
Palette ScrollBar() {
  return kScrollBar;
}
Palette StaticText() {
  return kStaticText;
}
Palette Label() {
  return kLabel;
}
Palette Button() {
  return kButton;
}
Palette Cluster() {
  return kCluster;
}
Palette InputLine() {
  return kInputLine;
}
Palette History() {
  return kHistory;
}
Palette ListViewer() {
  return kListViewer;
}
Palette InfoPane() {
  return kInfoPane;
}
Palette HistoryWindow() {
  return kHistoryWindow;
}
Palette HistoryViewer() {
  return kHistoryViewer;
}
}  // namespace palettes

}  // namespace orvex::tv
