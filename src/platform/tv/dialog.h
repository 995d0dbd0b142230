// A dialog: a grey window run modally on the desktop. Esc sends cmCancel,
// Enter presses the default button (a cmDefault broadcast), and cmOK,
// cmCancel, cmYes and cmNo end the modal run with that command once every
// control agrees (Valid). Cancel never needs the controls' consent.
//
//   auto d = std::make_unique<tv::Dialog>(tv::Rect(15, 2, 65, 16), "Set hardware");
//   auto* com = d->Insert(std::make_unique<tv::RadioButtons>(
//       tv::Rect(3, 3, 47, 4), std::vector<std::string>{"COM1", "COM2"}));
//   com->help_ctx = 1060;
//   d->Insert(std::make_unique<tv::Label>(tv::Rect(2, 2, 19, 3), "~S~erial Port", com));
//   d->Insert(std::make_unique<tv::Button>(tv::Rect(13, 11, 21, 13), " O~k~", tv::cmOK,
//                                          tv::bfNormal));
//   d->FocusNext();  // from the last control to the first
//   tv::Command c = app.ExecuteDialog(std::move(d), record_bytes);
#pragma once

#include "platform/tv/window.h"

namespace orvex::tv {

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string_view title);

  void HandleEvent(Event& event) override;
  bool Valid(Command command) override;
};

}  // namespace orvex::tv
