// The waiting dialog of Wait images: while it runs, the application's idle
// hook brings its countdown up to date with the clock.
#pragma once

#include "platform/tv/dialog.h"
#include "platform/tv/view.h"

namespace orvex {

class CountdownView : public tv::View {
 public:
  using View::View;
  // Recomputes the time left from the clock and redraws.
  virtual void Update() {}
};

class WaitDialog : public tv::Dialog {
 public:
  using Dialog::Dialog;
  CountdownView* countdown = nullptr;
};

}  // namespace orvex
