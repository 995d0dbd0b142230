/*
 * Words the outcome of picture saves from PictureSave records. SaveNoteLine and LastSaveNote build
 * a single key-menu line, shortening the file name to fit, while FailedSavesText and
 * SavedPicturesText go through a whole list and give one line per reported save. The list must be
 * in the order the saves were made, since both judge a record by its neighbours.
 */
#include "capture/save_report.h"

#include <algorithm>

#include "capture/result_text.h"
#include "files/files_state.h"
#include "platform/text/tilde_text.h"

namespace orvex {
namespace {

constexpr std::string_view kSavedWord = "~Saved~ ";
constexpr std::string_view kNotSavedWord = "~Not saved~ ";
constexpr std::string_view kReplacedWords = ", over the file of that name";
constexpr std::string_view kCutMark = "...";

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
  // Measured without the name, so the prefix, the reason and the hot-key text keep their columns
  // and only the name shrinks.
  const std::size_t used = ShownLength(around);
  const std::size_t room = used < kKeyMenuColumns ? kKeyMenuColumns - used : 0;
  if (name.size() <= room) return Shown(name);
  if (room <= kCutMark.size()) return std::string(kCutMark.substr(0, room));
  // The end is kept because it holds the file's own name; the directories at the start go first.
  return std::string(kCutMark) + Shown(name.substr(name.size() - (room - kCutMark.size())));
}

}  // namespace

std::string SaveNoteLine(const PictureSave& save, std::string_view keys) {
  // Two spaces set the hot-key text apart; with no keys the tail is empty and the name gets that
  // room.
  const std::string tail = keys.empty() ? std::string() : "  " + std::string(keys);
  if (save.result == 0) {
    const std::string after = (save.replaced ? std::string(kReplacedWords) : "") + tail;
    return std::string(kSavedWord) + FittedName(save.name, std::string(kSavedWord) + after) + after;
  }
  const std::string before = std::string(kNotSavedWord) + ResultText(save.result) + ": ";
  return before + FittedName(save.name, before + tail) + tail;
}

std::string LastSaveNote(std::uint16_t result, std::string_view keys) {
  // The newest record is used only if it ended with this same result; otherwise a failure is told
  // without a file name.
  if (!PictureSaves.empty() && PictureSaves.back().result == result)
    return SaveNoteLine(PictureSaves.back(), keys);
  // Nothing known of a save that went well; one refused before a file was
  // named had too small a picture.
  if (result == 0) return {};
  return std::string(kNotSavedWord) + ResultText(result);
}

std::string FailedSavesText(const std::vector<PictureSave>& saves) {
  std::vector<const PictureSave*> failed;
  // For A failed, B saved, C failed twice with the same code, the walk meets C, skips its repeat
  // and stops at B, leaving one line.
  for (auto it = saves.rbegin(); it != saves.rend() && it->result != 0; ++it) {
    const bool told = std::any_of(failed.begin(), failed.end(), [&](const PictureSave* other) {
      // The same name with a different code stays a separate line, as the reason differs.
      return other->name == it->name && other->result == it->result;
    });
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
    // Failures get no line of their own here; one shows up only through the success right after
    // it.
    if (save.result != 0) continue;
    std::string line;
    const PictureSave* before = i > 0 ? &saves[i - 1] : nullptr;
    // The names must differ for the "but as" wording, which tells where the picture went instead.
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
