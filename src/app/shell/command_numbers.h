// The station's own command numbers (the framework's are below 100) and the
// help contexts of the application and its menus. Every menu item, status
// key and dialog button of the shell sends one of these.
#pragma once

#include "platform/tv/commands.h"

namespace orvex {

inline constexpr tv::Command cmAbout = 100;
inline constexpr tv::Command cmDeleteFile = 101;
inline constexpr tv::Command cmChangeDir = 102;
inline constexpr tv::Command cmDosShell = 103;
inline constexpr tv::Command cmCapture = 105;
inline constexpr tv::Command cmShowImage = 106;
inline constexpr tv::Command cmSetSchedule = 110;
inline constexpr tv::Command cmCalibration = 111;
inline constexpr tv::Command cmWaitImages = 112;
inline constexpr tv::Command cmFreeShow = 113;
inline constexpr tv::Command cmSetClock = 115;
inline constexpr tv::Command cmHardware = 116;
inline constexpr tv::Command cmReceiver = 117;
inline constexpr tv::Command cmPreferences = 118;
inline constexpr tv::Command cmInsertEntry = 130;
inline constexpr tv::Command cmDeleteEntry = 131;
inline constexpr tv::Command cmPresetFax120 = 200;
inline constexpr tv::Command cmPresetFax240 = 201;
inline constexpr tv::Command cmPresetChart = 202;
inline constexpr tv::Command cmPresetMeteoSat = 203;
inline constexpr tv::Command cmPresetPolar = 204;
// The receiver dialog's Auto button (the receiver settles itself from the
// signal; live_auto.h).
inline constexpr tv::Command cmPresetAuto = 205;
inline constexpr tv::Command cmLastImage = 820;

// The main screen, and the menu bar's titles.
inline constexpr tv::HelpCtx hcFaxApplication = 1000;
inline constexpr tv::HelpCtx hcMenuTitle = 1001;
// The menu items.
inline constexpr tv::HelpCtx hcAbout = 1010;
inline constexpr tv::HelpCtx hcDeleteFile = 1011;
inline constexpr tv::HelpCtx hcChangeDir = 1012;
inline constexpr tv::HelpCtx hcDosShell = 1013;
inline constexpr tv::HelpCtx hcExit = 1014;
inline constexpr tv::HelpCtx hcCapture = 1015;
inline constexpr tv::HelpCtx hcShowImage = 1016;
inline constexpr tv::HelpCtx hcSetSchedule = 1020;
inline constexpr tv::HelpCtx hcCalibration = 1021;
inline constexpr tv::HelpCtx hcWaitImages = 1022;
inline constexpr tv::HelpCtx hcFreeShow = 1023;
inline constexpr tv::HelpCtx hcSetClock = 1025;
inline constexpr tv::HelpCtx hcHardware = 1026;
inline constexpr tv::HelpCtx hcReceiver = 1027;
inline constexpr tv::HelpCtx hcPreferences = 1028;
// The first help context of the time-and-date dialogs: its time line, date
// line, OK and Cancel follow on.
inline constexpr tv::HelpCtx hcSetClockDialog = 1050;
inline constexpr tv::HelpCtx hcInsertDialog = 1200;
// The schedule dialog; the OK and Cancel buttons of the settings dialogs.
inline constexpr tv::HelpCtx hcSchedule = 1300;
inline constexpr tv::HelpCtx hcOkButton = 1500;
inline constexpr tv::HelpCtx hcCancelButton = 1501;

}  // namespace orvex
