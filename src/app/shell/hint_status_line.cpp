/*
 * Supplies the status line with its two parts, both chosen by the current help context: a hint
 * text looked up in a sorted table, and a set of keys found through context ranges. The two are
 * independent, so a context can have a hint without keys or keys without a hint. A new dialog
 * context therefore needs a look at both the table and the ranges.
 */
#include "app/shell/hint_status_line.h"

#include <algorithm>
#include <iterator>

#include "app/shell/command_numbers.h"

namespace orvex {
namespace {

// The text is a view of a string literal, which lives as long as the program, so HintText can
// return it without copying.
struct Hint {
  tv::HelpCtx context;
  std::string_view text;
};

// In ascending order of context, for the binary search.
constexpr Hint kHints[] = {
    {1001, "Select menu"},
    {1010, "Show version information"},
    {1011, "Delete a file"},
    {1012, "Choose a new default directory"},
    {1013, "Temporarily exit to DOS"},
    {1014, "Exit"},
    {1015, "Capture a new image"},
    {1016, "Locate and show a image"},
    {1020, "Edit schedule"},
    {1021, "Calibrate the receiver"},
    {1022, "Wait for schedule images "},
    {1023, "Free showing images"},
    {1025, "Set system clock"},
    {1026, "Configure hardware"},
    {1027, "Set receiver features"},
    {1028, "Specify other settings"},
    {1050, "The new system time (hh:mm)"},
    {1051, "The new system date (dd-mm-yy)"},
    {1052, "Accept the setting in this box"},
    {1053, "Close the box without making changes"},
    {1060, "Hardware connected to COM1"},
    {1061, "Hardware connected to COM2"},
    {1062, "Set printer EPSON 9 dot"},
    {1063, "Set printer EPSON 24 dot"},
    {1064, "Set internal clock frequency"},
    {1070, "Set receiver to 60 line per minute"},
    {1071, "Set receiver to 120 line per minute"},
    {1072, "Set receiver to 240 line per minute"},
    {1073, "Disable image compression"},
    {1074, "Enable 3/4 image compression"},
    {1075, "Enable 5/12 image compression"},
    {1076, "Set receiver to ignore duty cycle"},
    {1077, "Set receiver to 50 % duty cycle"},
    {1078, "Set direction left to right"},
    {1079, "Set direction right to left"},
    {1080, "Set direction up to down"},
    {1081, "Set direction down to up"},
    {1082, "Set color palette"},
    {1083, "Set black/white palette"},
    {1084, "Disable start tone detection"},
    {1085, "Enable start tone detection"},
    {1086, "Disable stop tone detection"},
    {1087, "Enable stop tone detection (450 Hz)"},
    {1088, "Enable stop tone detection (200 Hz)"},
    {1089, "Disable phasing"},
    {1090, "Enable phasing (black signal)"},
    {1091, "Enable phasing (white signal)"},
    {1092, "Set receiver to FAX 120 lpm"},
    {1093, "Set receiver to FAX 240 lpm"},
    {1094, "Set receiver to meteorological chart"},
    {1095, "Set receiver to ESA Meteosat"},
    {1096, "Set receiver to Polar satellite"},
    {1097, "Set receiver to auto, from the signal"},
    {1100, "The directory that store buffer"},
    {1101, "Save image as FIG"},
    {1102, "Save image as GIF"},
    {1103, "Save image as TIF"},
    {1104, "Print normal image"},
    {1105, "Print inverted image"},
    {1200, "A new time (hh:mm)"},
    {1201, "A new date (dd-mm-yy)"},
    {1250, "Entry directory path and file mask"},
    {1251, "Type for search"},
    {1252, "Open the specified image file"},
    {1253, "Close the box without making changes"},
    {1254, "Select the last received image"},
    {1255, "Select FIG format"},
    {1256, "Select GIF format"},
    {1257, "Select TIF format"},
    {1300, "Edit schedule"},
    {1500, "Accept the setting in this box"},
    {1501, "Close the box without making changes"},
};
// Stops the build when an entry is out of place, since the binary search could then miss hints
// that are there. Two equal contexts would still pass, and the search would find the first.
static_assert(std::is_sorted(std::begin(kHints), std::end(kHints),
                             [](const Hint& a, const Hint& b) { return a.context < b.context; }));

// The status key ranges.
constexpr tv::HelpCtx kMenuLast = hcMenuTitle;
// These bounds follow the first and last menu item contexts; an item numbered outside 1010 to 1028
// would not get the Alt-X key.
constexpr tv::HelpCtx kMenuItemsFirst = hcAbout;
constexpr tv::HelpCtx kMenuItemsLast = hcPreferences;
constexpr tv::HelpCtx kDialogsFirst = hcSetClockDialog;
// Ends one below hcSchedule (1300), so that the schedule gets Ins and Del and not the Esc key of
// this range.
constexpr tv::HelpCtx kDialogsLast = 1299;

// The Enter key's symbol in code page 437: ◄─┘.
constexpr char kEnterKeyText[] = "~\x11\xC4\xD9~";

}  // namespace

// The search gives the first entry not below the context, which need not be the one asked for. For
// 1016 it is the entry itself; for 1017 it is 1020, so the comparison fails and the result is
// empty; for 1502 it is the end, which must be tested before it is read.
std::string_view HintText(tv::HelpCtx context) {
  const auto it = std::lower_bound(std::begin(kHints), std::end(kHints), context,
                                   [](const Hint& h, tv::HelpCtx c) { return h.context < c; });
  if (it == std::end(kHints) || it->context != context) return {};
  return it->text;
}

// Makes an owned string of the view, as the base class's signature requires.
std::string HintStatusLine::Hint(tv::HelpCtx context) {
  return std::string(HintText(context));
}

// The ranges do not overlap, so at present their order decides nothing; a wider range put before a
// narrower one would hide it. Contexts in the gaps, such as 1005 or 1400, match no definition
// here. The clock dialog's own OK button (1052) falls in the dialog range and shows Esc, while the
// Enter key belongs to 1500 alone.
std::vector<tv::StatusDef> FaxStatusDefs() {
  const tv::StatusItem exit{"~Alt-X~ Exit", tv::kbAltX, tv::cmQuit};
  return {
      {hcFaxApplication,
       kMenuLast,
       {exit, {"~F4~ Capture", tv::kbF4, cmCapture}, {"~F10~ Menu", tv::kbF10, tv::cmMenu}}},
      {kMenuItemsFirst, kMenuItemsLast, {exit}},
      {kDialogsFirst, kDialogsLast, {{"~ESC~ Cancel", tv::kbEsc, tv::cmCancel}}},
      {hcSchedule,
       hcSchedule,
       {{"~Ins~ Insert", tv::kbIns, cmInsertEntry}, {"~Del~ Delete", tv::kbDel, cmDeleteEntry}}},
      {hcOkButton, hcOkButton, {{kEnterKeyText, tv::kbEnter, tv::cmOK}}},
      {hcCancelButton, hcCancelButton, {{"~ESC~", tv::kbEsc, tv::cmCancel}}},
  };
}

std::unique_ptr<tv::StatusLine> MakeHintStatusLine(tv::Rect extent) {
  // The lower edge is exclusive, so bottom 25 gives top 24, the last row. The constructor of
  // FaxApplication lays the clock views over the right end of this same row.
  extent.a.y = extent.b.y - 1;
  return std::make_unique<HintStatusLine>(extent, FaxStatusDefs());
}

}  // namespace orvex
