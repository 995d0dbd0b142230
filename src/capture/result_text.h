// Result codes in words, for the one-line messages of the command line: the
// run time's I/O codes, the picture readers' rejections and the picture
// commands' own codes, each followed by the number in brackets, as in
// "file not found (2)" or "not a GIF87a file (250)".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

std::string ResultText(std::uint16_t code);
// A GIF load's result: the reader reports damaged data as -256 times the
// number of undefined codes (a 16-bit value), which other codes must not be
// mistaken for.
std::string GifLoadResultText(std::uint16_t code);

// The messages the shell shows for a picture command's result, one table per
// kind of command; empty for none (a result of 0). The shell shows them in a
// message box, centred; the subcommands print them as they stand.
enum class ResultTable {
  kReceiverCommand,   // capture, calibration, free show
  kShowImage,         // showing a picture file
  kScheduledCapture,  // the schedule wait's capture
};
std::string_view ResultMessage(ResultTable table, std::uint16_t code);

// The message with what the operator needs to act on it, one line after
// another: for a capture whose save failed, each file that could not be
// written and why (the saves of PictureSaves); empty for 0.
std::string ResultReport(ResultTable table, std::uint16_t code);
// The same for showing the picture file `name`: a file that could not be
// read, with its name and why; the viewer's copy of the page that could
// not be written, with its name and why.
std::string ShowImageReport(std::string_view name, std::uint16_t code);

}  // namespace orvex
