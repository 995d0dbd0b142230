/*
 * Turns Esc and Enter into messages and ends a modal run on the four closing commands. The keys
 * only post an event; the Esc command comes back through HandleEvent and closes the dialog there.
 */
#include "platform/tv/dialog.h"

namespace orvex::tv {

Dialog::Dialog(const Rect& bounds, std::string_view dialog_title) : Window(bounds, dialog_title) {
  grow_mode = 0;
}

void Dialog::HandleEvent(Event& event) {
  // The window and its controls go first; a key they clear is no longer evKeyDown below.
  Window::HandleEvent(event);
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbEsc) {
      PutEvent(Event::CommandEvent(cmCancel, this));
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbEnter) {
      PutEvent(Event::Broadcast(cmDefault, this));
      ClearEvent(event);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        if (GetState(sfModal)) {
          EndModal(event.message.command);
          ClearEvent(event);
        }
        break;
      default:
        break;
    }
  }
}

bool Dialog::Valid(Command command) {
  return command == cmCancel || Group::Valid(command);
}

}  // namespace orvex::tv
