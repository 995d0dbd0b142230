/*
 * Builds the menu tree and the one-row bar that shows it. An item carries the command it sends,
 * its shortcut key and its help context; the command goes to DispatchCommand, except for Exit,
 * which sends the framework's own cmQuit, and the context picks the hint and keys in the status
 * line.
 */
#include "app/shell/fax_menu_bar.h"

#include "app/shell/command_numbers.h"

namespace orvex {

using tv::MenuItem;

// Tildes enclose the highlighted hot letter. The key code does the work and the last argument,
// such as "F4", is only the label beside the item, so the two must be changed together.
// Calibration stands under two titles with the same command and context.
std::vector<MenuItem> FaxMenu() {
  // The first title is the code page 437 character 0xF0, ≡.
  return {
      MenuItem::SubMenu("~\xF0~", hcMenuTitle,
                        {MenuItem::Item("~A~bout...", cmAbout, tv::kbNoKey, hcAbout)}),
      MenuItem::SubMenu(
          "~F~ile", hcMenuTitle,
          {MenuItem::Item("D~e~lete file...", cmDeleteFile, tv::kbNoKey, hcDeleteFile),
           MenuItem::Separator(),
           MenuItem::Item("~C~hange dir...", cmChangeDir, tv::kbNoKey, hcChangeDir),
           MenuItem::Item("~D~OS shell", cmDosShell, tv::kbNoKey, hcDosShell),
           MenuItem::Item("E~x~it", tv::cmQuit, tv::kbAltX, hcExit, "Alt-X")}),
      MenuItem::SubMenu(
          "~I~mage", hcMenuTitle,
          {MenuItem::Item("C~a~libration", cmCalibration, tv::kbNoKey, hcCalibration),
           MenuItem::Item("~C~apture image", cmCapture, tv::kbF4, hcCapture, "F4"),
           MenuItem::Item("~S~how image..", cmShowImage, tv::kbF3, hcShowImage, "F3")}),
      MenuItem::SubMenu(
          "~P~rogram", hcMenuTitle,
          {MenuItem::Item("~S~et schedule", cmSetSchedule, tv::kbNoKey, hcSetSchedule),
           MenuItem::Item("C~a~libration", cmCalibration, tv::kbNoKey, hcCalibration),
           MenuItem::Item("~W~ait images", cmWaitImages, tv::kbNoKey, hcWaitImages),
           MenuItem::Separator(),
           MenuItem::Item("~F~ree show", cmFreeShow, tv::kbNoKey, hcFreeShow)}),
      MenuItem::SubMenu(
          "~O~ptions", hcMenuTitle,
          {MenuItem::Item("Set ~c~lock", cmSetClock, tv::kbNoKey, hcSetClock),
           MenuItem::Separator(), MenuItem::Item("~H~ardware", cmHardware, tv::kbNoKey, hcHardware),
           MenuItem::Item("~R~eceiver", cmReceiver, tv::kbNoKey, hcReceiver),
           MenuItem::Item("~P~references", cmPreferences, tv::kbNoKey, hcPreferences)}),
  };
}

std::unique_ptr<tv::MenuBar> MakeFaxMenuBar(tv::Rect extent) {
  // The lower edge is exclusive: top 0 gives bottom 1, a single row.
  extent.b.y = extent.a.y + 1;
  return std::make_unique<tv::MenuBar>(extent, FaxMenu());
}

}  // namespace orvex
