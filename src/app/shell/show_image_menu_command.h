// "Show image..": the picture-open dialog on the last saved picture, then
// the chosen file in the viewer, the text screen drawn again and the result
// reported from the show command's table.
#pragma once

namespace orvex {

class FaxApplication;

// Command 106.
void ShowImageCommand(FaxApplication& app);

}  // namespace orvex
