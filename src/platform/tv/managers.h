// The framework's four managers, each with its own start and stop, so that a
// program can leave the text interface while a graphics screen or another
// program owns the terminal, and come back:
//
//   leaving:   DoneSysError(); DoneEvents(); DoneVideo(); DoneMemory();
//   returning: InitMemory(); InitVideo(); InitEvents(); InitSysError();
//              then redraw the application (Program::Redraw).
//
// - memory manager: a safety pool, given up when an allocation fails, so
//   that the program can still refuse a dialog politely (LowMemory);
// - video manager: the screen (the terminal's own screen is back, exactly
//   as it was, while it is stopped);
// - event manager: keyboard and mouse (nothing reads the terminal while it
//   is stopped);
// - system-error handler: hang-up, termination and interrupt signals, which
//   end the event loops cleanly instead of killing the program. A program
//   with a stop of its own (UseStopToken) catches them into it itself; the
//   framework then only answers to that stop.
//
// The Application starts all four and stops them at its end. Starting or
// stopping one twice does nothing.
#pragma once

#include "platform/stop/stop_token.h"
#include "platform/tv/geometry.h"

namespace orvex::tv {

class Terminal;

// The smallest screen the framework lays out; a smaller terminal shows a
// one-line message instead.
inline constexpr Point kMinScreenSize = {80, 25};

void InitMemory();
void DoneMemory();
// True when the safety pool is gone: a dialog would not be safe to build.
bool LowMemory();
// Gives the safety pool up (what a failed allocation does); InitMemory
// takes it again.
void ReleaseSafetyPool();

// False when there is no terminal to draw on.
bool InitVideo();
void DoneVideo();
// The layout size: the terminal's, but at least kMinScreenSize.
Point ScreenSize();
bool ScreenHasColour();

void InitEvents();
void DoneEvents();

void InitSysError();
void DoneSysError();
// The stop that ends the event loops from now on; nullptr for the
// framework's own. Change it only while the system-error handler is off.
void UseStopToken(stop::StopToken* token);

// The terminal the managers drive from now on; nullptr for the ncurses
// terminal on standard input and output. Change it only while the video and
// event managers are stopped.
void UseTerminal(Terminal* terminal);
Terminal* CurrentTerminal();

}  // namespace orvex::tv
