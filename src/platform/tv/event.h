// Events: what the framework hands to a view's HandleEvent. Keyboard and
// mouse events come from the terminal; command events from controls (a
// button's command), the status line and the menus; broadcasts go to every
// view of a group. A view that has dealt with an event clears it (what
// becomes evNothing), which ends its routing.
#pragma once

#include <cstdint>

#include "platform/tv/commands.h"
#include "platform/tv/geometry.h"
#include "platform/tv/keys.h"

namespace orvex::tv {

class View;

inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
inline constexpr std::uint16_t evMouseWheel = 0x0008;
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;

inline constexpr std::uint16_t evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseWheel;
inline constexpr std::uint16_t evKeyboard = evKeyDown;
inline constexpr std::uint16_t evMessage = evCommand | evBroadcast;
// Routed to the view under the mouse.
inline constexpr std::uint16_t positionalEvents = evMouse;
// Routed along the focus chain.
inline constexpr std::uint16_t focusedEvents = evKeyboard | evCommand;

inline constexpr std::uint8_t mbLeftButton = 0x01;
inline constexpr std::uint8_t mbRightButton = 0x02;

struct MouseEventData {
  Point where;  // screen cells; HandleEvent gets it still global (MakeLocal)
  std::uint8_t buttons = 0;
  bool doubleClick = false;
  int wheel = 0;  // evMouseWheel: -1 up, +1 down
};

struct KeyDownEvent {
  KeyCode keyCode = kbNoKey;
  std::uint8_t shiftState = 0;  // kbShift, kbCtrlShift, kbAltShift
  std::uint8_t charCode() const { return static_cast<std::uint8_t>(keyCode & 0xFF); }
  std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
};

struct MessageEvent {
  Command command = 0;
  View* source = nullptr;  // the sender, when it said; broadcasts name theirs
};

struct Event {
  std::uint16_t what = evNothing;
  MouseEventData mouse;
  KeyDownEvent keyDown;
  MessageEvent message;

  static Event Key(KeyCode code, std::uint8_t shift_state = 0) {
    Event e;
    e.what = evKeyDown;
    e.keyDown = {code, shift_state};
    return e;
  }
  static Event CommandEvent(Command command, View* source = nullptr) {
    Event e;
    e.what = evCommand;
    e.message = {command, source};
    return e;
  }
  static Event Broadcast(Command command, View* source = nullptr) {
    Event e;
    e.what = evBroadcast;
    e.message = {command, source};
    return e;
  }
  static Event Mouse(std::uint16_t what, Point where, std::uint8_t buttons = mbLeftButton) {
    Event e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    return e;
  }
};

}  // namespace orvex::tv
