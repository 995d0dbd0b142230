// Results in words. The result codes, for the one-line messages of the
// command line: the run time's I/O codes, the picture readers' rejections
// and the picture commands' own codes, each followed by the number in
// brackets, as in "file not found (2)" or "not a GIF87a file (250)"; the
// shell's messages for them; and what became of the pictures a command
// saved or could not save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/files_state.h"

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

// What the operator is told about the pictures a command saved, or could
// not save: a line for the key menu of the graphics screens right after a
// save, and the lines of the shell's messages once the command is over.
// All of them name the file in full and give the reason of a failure in
// words with its code ("access denied (5)").
// The longest key-menu line (80 columns less the pen's inset).
inline constexpr std::size_t kKeyMenuColumns = 79;

// The key-menu line after the save `save`, ending in `keys` (a hot-key
// text such as "~S~ again"): "~Saved~ /home/op/21121405.GIF", with ", over
// the file of that name" when one was there, or "~Not saved~ access denied
// (5): /mnt/ro/21121405.GIF". A name too long for the line keeps its end.
std::string SaveNoteLine(const PictureSave& save, std::string_view keys = {});

// The key-menu line about the save that just ended with `result` (the last
// of PictureSaves when it got as far as naming its file); empty for a save
// that went well but left no word of its file.
std::string LastSaveNote(std::uint16_t result, std::string_view keys = {});

// The saves that failed after the last one that did not, each once: for a
// message that ends a command with a failed save, one line each,
// "/mnt/ro/21121405.FIG: access denied (5)".
std::string FailedSavesText(const std::vector<PictureSave>& saves);

// The pictures saved, one line each: "Saved /home/op/21121405.GIF.", and
// for a picture that went elsewhere after a save that failed (another
// directory) "Not saved as /mnt/ro/21121405.FIG (access denied (5)), but as
// /home/op/.config/orvex/21121405.FIG." Empty when nothing was saved.
std::string SavedPicturesText(const std::vector<PictureSave>& saves);

}  // namespace orvex
