/*
 * Turns numeric results into text at two levels: a fixed sentence chosen by ResultTable, and a
 * precise wording that carries the code. The report functions start from the sentence and, for I/O
 * codes, add lines naming the file concerned. The later functions word PictureSave records, either
 * as one key-menu line cut to the screen's width or as message lines. Some of them read the shared
 * PictureSaves and ViewerLoadResult, so the command must have filled these before its report is
 * built.
 */
#include "capture/result_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "capture/receiver_commands.h"
#include "files/file_driver.h"
#include "files/files_state.h"
#include "files/gif_reader.h"
#include "files/tif_format.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/text/tilde_text.h"
#include "screen/image_viewer.h"
#include "screen/screen_state.h"
#include "settings/buffer_path.h"
#include "settings/settings_state.h"

namespace orvex {
namespace {

struct CodeWords {
  std::uint16_t code;
  std::string_view words;
};

// The codes of the station's own beside the run time's (dos_file.h).
constexpr std::array<CodeWords, 10> kWords{{
    {kIoNotEnoughMemory, "not enough memory"},
    {kGifNotGif87a, "not a GIF87a file"},
    {kGifBadCodeSize, "GIF code size outside 2 to 9"},
    {kGifNoColourTable, "GIF without a colour table, or damaged before its image"},
    {kTifNotTiff, "not a TIFF file"},
    {kTifUnsupported, "unsupported TIFF (only uncompressed 4-bit grey, little-endian)"},
    {kStatusUnknownExtension, "file extension not FIG, GIF or TIF"},
    {kStatusCalibrationEqual, "calibration ended with black equal to white"},
    {kStatusNoSignal, "no signal from the receiver interface"},
    {kImageTooSmall, "picture too small to save (10 lines or fewer)"},
}};

constexpr std::string_view kFileIoProblemText = "File I/O problem, in graphics environment.";
constexpr std::string_view kInternalErrorText = "Internal error, please report this error.";
constexpr std::string_view kImageTooSmallText = "Image too small to save.";
constexpr std::string_view kTimeOutText = "Time out reading radio signal.";
constexpr std::string_view kUnknownExtensionText = "File extension not FIG, GIF or TIF.";

// Codes 1 to 255 count as file trouble whatever the table; the tables tell apart only codes from
// 256 up.
constexpr std::uint16_t kLastIoCode = 255;

}  // namespace

// The range test comes before the switch, so a reader's rejection such as 250 gets the general
// file sentence here, and its exact wording only from ResultText.
std::string_view ResultMessage(ResultTable table, std::uint16_t code) {
  if (code == 0) return {};
  if (code <= kLastIoCode) return kFileIoProblemText;
  switch (table) {
    case ResultTable::kReceiverCommand:
      if (code == kStatusImageTooSmall) return kImageTooSmallText;
      if (code == kStatusNoSignal) return kTimeOutText;
      return kInternalErrorText;
    case ResultTable::kShowImage:
      if (code == kStatusUnknownExtension) return kUnknownExtensionText;
      if (code == kStatusImageTooSmall) return kImageTooSmallText;
      return kInternalErrorText;
    case ResultTable::kScheduledCapture:
      // The schedule's capture is a capture: its picture can be too small,
      // its receiver silent.
      if (code == kStatusImageTooSmall) return kImageTooSmallText;
      if (code == kStatusNoSignal) return kTimeOutText;
      return kInternalErrorText;
  }
  // Reached only if `table` holds a value outside the three enumerators.
  return kInternalErrorText;
}

std::string ResultText(std::uint16_t code) {
  // The station's own table is searched first, so its wording wins over the run time's for the
  // same number.
  for (const CodeWords& entry : kWords) {
    if (entry.code == code) return std::string(entry.words) + " (" + std::to_string(code) + ")";
  }
  return dos::IoCodeText(code);
}

std::string GifLoadResultText(std::uint16_t code) {
  // Damaged data: -256 x the number of undefined codes, as a 16-bit value.
  constexpr std::uint32_t kBadCodeUnit = 256;
  // Kept in 32 bits because 65536 does not fit the 16-bit type of the code.
  constexpr std::uint32_t kWordRange = 65536;
  // Only nonzero multiples of 256 are damage counts: 65024 gives (65536 - 65024) / 256 = 2
  // undefined codes, while 250 goes to the ordinary wording.
  if (code < kBadCodeUnit || code % kBadCodeUnit != 0) return ResultText(code);
  const std::uint32_t bad_codes = (kWordRange - code) / kBadCodeUnit;
  return "damaged GIF data, " + std::to_string(bad_codes) + " undefined code" +
         (bad_codes == 1 ? "" : "s") + " (" + std::to_string(code) + ")";
}

}  // namespace orvex

namespace orvex {

std::string ResultReport(ResultTable table, std::uint16_t code) {
  std::string text(ResultMessage(table, code));
  // kShowImage is left out because the files listed here come from PictureSaves, which concerns
  // saving; ShowImageReport names the file for that table.
  if (code >= 1 && code <= kLastIoCode && table != ResultTable::kShowImage) {
    if (const std::string failed = FailedSavesText(PictureSaves); !failed.empty())
      text += "\n" + failed;
  }
  return text;
}

std::string ShowImageReport(std::string_view name, std::uint16_t code) {
  if (code == 0) return {};
  // A code equal to the viewer's nonzero load result is put down to the picture file itself; any
  // other code falls through to the page copy or the plain sentence.
  if (ViewerLoadResult != 0 && code == ViewerLoadResult) {
    // Upper-casing first lets ".gif" select the GIF wording too, which matters because only that
    // reader packs a count into its result.
    const bool gif = dos::FSplit(dos::UpperCase(name)).ext == ".GIF";
    return std::string(kFileIoProblemText) + "\n" + dos::FExpand(name) + ": " +
           (gif ? GifLoadResultText(code) : ResultText(code));
  }
  std::string text(ResultMessage(ResultTable::kShowImage, code));
  // Zero has already returned, so this covers 1 to 255: an I/O code that is not the load's is
  // reported against the scratch file in the buffer directory.
  if (code <= kLastIoCode)
    text += "\n" +
            dos::FExpand(BufferPlaceFor(TheReceiverParams.BufferDir).directory +
                         std::string(kScratchFileName)) +
            " (the copy of the page): " + ResultText(code);
  return text;
}

}  // namespace orvex

namespace orvex {
namespace {

constexpr std::string_view kSavedWord = "~Saved~ ";
constexpr std::string_view kNotSavedWord = "~Not saved~ ";
constexpr std::string_view kReplacedWords = ", over the file of that name";
constexpr std::string_view kCutMark = "...";

// Adds up the runs' text instead of taking line.size(), so hot-key marks do not use up columns.
std::size_t ShownLength(std::string_view line) {
  std::size_t length = 0;
  for (const text::TildeRun& run : text::TildeRuns(line))
    length += run.text.size();
  return length;
}

// A "~" of a file name is shown, not taken for a hot-key mark.
std::string Shown(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    if (c == '~') shown += '~';
    shown += c;
  }
  return shown;
}

// `name` with its start given up, so that `around` (the rest of the line)
// and it fit the key-menu line.
std::string FittedName(const std::string& name, const std::string& around) {
  const std::size_t used = ShownLength(around);
  // The comparison guards an unsigned subtraction, which would wrap to a huge room if the rest of
  // the line were already too long.
  const std::size_t room = used < kKeyMenuColumns ? kKeyMenuColumns - used : 0;
  // The length is compared before Shown doubles any "~", since a doubled mark still stands for one
  // column.
  if (name.size() <= room) return Shown(name);
  // With three columns or fewer only as many dots as fit are returned, which also keeps the
  // subtraction below from wrapping.
  if (room <= kCutMark.size()) return std::string(kCutMark.substr(0, room));
  // With 39 columns of room, a 50-character name becomes "..." and its last 36 characters. Cutting
  // before Shown keeps a doubled "~" from being split.
  return std::string(kCutMark) + Shown(name.substr(name.size() - (room - kCutMark.size())));
}

}  // namespace

std::string SaveNoteLine(const PictureSave& save, std::string_view keys) {
  const std::string tail = keys.empty() ? std::string() : "  " + std::string(keys);
  if (save.result == 0) {
    const std::string after = (save.replaced ? std::string(kReplacedWords) : "") + tail;
    // The text on both sides of the name is passed as one string, because FittedName needs only
    // its total length.
    return std::string(kSavedWord) + FittedName(save.name, std::string(kSavedWord) + after) + after;
  }
  const std::string before = std::string(kNotSavedWord) + ResultText(save.result) + ": ";
  return before + FittedName(save.name, before + tail) + tail;
}

std::string LastSaveNote(std::uint16_t result, std::string_view keys) {
  // Matching the result as well keeps an older record from being shown for a save that ended
  // before it added its own.
  if (!PictureSaves.empty() && PictureSaves.back().result == result)
    return SaveNoteLine(PictureSaves.back(), keys);
  // Nothing known of a save that went well; one refused before a file was
  // named had too small a picture.
  if (result == 0) return {};
  return std::string(kNotSavedWord) + ResultText(result);
}

std::string FailedSavesText(const std::vector<PictureSave>& saves) {
  std::vector<const PictureSave*> failed;
  // Walks back from the newest record and stops at the first success, so failures that were
  // followed by a good save are not brought up again.
  for (auto it = saves.rbegin(); it != saves.rend() && it->result != 0; ++it) {
    const bool told = std::any_of(failed.begin(), failed.end(), [&](const PictureSave* other) {
      return other->name == it->name && other->result == it->result;
    });
    // Inserting at the front restores the order of the saves. The pointers refer into `saves`,
    // which stays unchanged during the call.
    if (!told) failed.insert(failed.begin(), &*it);
  }
  std::string text;
  for (const PictureSave* save : failed)
    text += (text.empty() ? "" : "\n") + save->name + ": " + ResultText(save->result);
  return text;
}

std::string SavedPicturesText(const std::vector<PictureSave>& saves) {
  std::string text;
  for (std::size_t i = 0; i < saves.size(); ++i) {
    const PictureSave& save = saves[i];
    if (save.result != 0) continue;
    std::string line;
    const PictureSave* before = i > 0 ? &saves[i - 1] : nullptr;
    // Only the record directly before is looked at: after failures on A and then B, a success on C
    // mentions B alone. A retry under the same name reads as a plain "Saved".
    if (before != nullptr && before->result != 0 && before->name != save.name) {
      line = "Not saved as " + before->name + " (" + ResultText(before->result) + "), but as " +
             save.name + ".";
    } else {
      line = "Saved " + save.name + (save.replaced ? std::string(kReplacedWords) : "") + ".";
    }
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

}  // namespace orvex
