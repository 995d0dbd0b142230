// Command numbers of the framework. Values below 100 and the file-dialog
// range from 800 belong to the framework; a program numbers its own commands
// from 100 (cmCapture = 105, ...) and keeps clear of the ones here.
#pragma once

#include <cstdint>

namespace orvex::tv {

using Command = std::uint16_t;

// The command a view's validity check is asked with when it is inserted or
// handed to ValidView: "may this view be used at all".
inline constexpr Command cmValid = 0;
inline constexpr Command cmQuit = 1;
inline constexpr Command cmError = 2;
inline constexpr Command cmMenu = 3;
inline constexpr Command cmClose = 4;
inline constexpr Command cmOK = 10;
inline constexpr Command cmCancel = 11;
inline constexpr Command cmYes = 12;
inline constexpr Command cmNo = 13;
inline constexpr Command cmDefault = 14;

// Broadcasts: sent to every view of a group.
inline constexpr Command cmReceivedFocus = 50;
inline constexpr Command cmReleasedFocus = 51;
inline constexpr Command cmGrabDefault = 52;
inline constexpr Command cmReleaseDefault = 53;
inline constexpr Command cmScrollBarChanged = 54;
inline constexpr Command cmScrollBarClicked = 55;
inline constexpr Command cmListItemSelected = 56;
inline constexpr Command cmRecordHistory = 57;

// The file and directory dialogs.
inline constexpr Command cmFileOpen = 800;
inline constexpr Command cmFileReplace = 801;
inline constexpr Command cmFileClear = 802;
inline constexpr Command cmChangeDirSelect = 803;  // the "Chdir" button
inline constexpr Command cmRevertDir = 804;
inline constexpr Command cmFileFocused = 806;  // broadcast: the file list moved
inline constexpr Command cmDirFocused = 807;   // broadcast: the directory tree moved

// Help contexts: the number a view gives the status line to choose its keys
// and hint.
using HelpCtx = std::uint16_t;
inline constexpr HelpCtx hcNoContext = 0;

}  // namespace orvex::tv
