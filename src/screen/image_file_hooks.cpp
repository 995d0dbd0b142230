/*
 * Sends loads, saves and the save note through one shared table, which an install replaces whole,
 * null slots included.
 */
#include "screen/image_file_hooks.h"

#include "screen/screen_state.h"

namespace orvex {

void InstallImageFiles(const ImageFileProcs& procs) {
  InstalledImageFiles = procs;
}

std::uint16_t LoadImageFile(std::uint8_t format, std::string_view name, std::uint8_t applyPalette,
                            RgbPalette& palette) {
  // The range test must come first: format 3 would already index past the three-entry array.
  if (format >= kImageFormats || !InstalledImageFiles.load[format]) return kNoImageFileProc;
  return InstalledImageFiles.load[format](name, applyPalette, palette);
}

std::uint16_t SaveImageFile(std::uint8_t format, std::string_view name, std::uint16_t offset,
                            const RgbPalette& palette) {
  if (format >= kImageFormats || !InstalledImageFiles.save[format]) return kNoImageFileProc;
  return InstalledImageFiles.save[format](name, offset, palette);
}

}  // namespace orvex

namespace orvex {

std::string SaveNote(std::uint16_t result) {
  // The viewer takes the empty text as no note and shows only its menu.
  if (!InstalledImageFiles.save_note) return {};
  return InstalledImageFiles.save_note(result);
}

}  // namespace orvex
