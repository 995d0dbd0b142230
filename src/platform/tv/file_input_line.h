// The name line of a file dialog: an input line that shows the entry the
// file list moves to (a directory as "name/" and the wildcard) while the
// line itself does not have the focus.
#pragma once

#include "platform/tv/input_line.h"

namespace orvex::tv {

class FileInputLine : public InputLine {
 public:
  FileInputLine(const Rect& bounds, int longest);
  void HandleEvent(Event& event) override;
};

}  // namespace orvex::tv
