// The picture files as the viewer reaches them. The image-file subsystem
// sits above the screen image, so the program installs its loaders and
// savers here at start-up, in the order of the format codes (0 GIF, 1 FIG,
// 2 TIF).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/rgb_palette.h"

namespace orvex {

inline constexpr std::size_t kImageFormats = 3;

using ImageLoader = std::uint16_t (*)(std::string_view name, std::uint8_t applyPalette,
                                      RgbPalette& palette);
using ImageSaver = std::uint16_t (*)(std::string_view name, std::uint16_t offset,
                                     const RgbPalette& palette);

// The key-menu line that tells the operator what the save that just ended
// with `result` wrote, or why it wrote nothing.
using ImageSaveNote = std::string (*)(std::uint16_t result);

struct ImageFileProcs {
  std::array<ImageLoader, kImageFormats> load{};
  std::array<ImageSaver, kImageFormats> save{};
  ImageSaveNote save_note = nullptr;

  bool operator==(const ImageFileProcs&) const = default;
};

void InstallImageFiles(const ImageFileProcs& procs);

// What a load or save answers when no procedure stands for its format: the
// run time's "invalid function".
inline constexpr std::uint16_t kNoImageFileProc = 1;

std::uint16_t LoadImageFile(std::uint8_t format, std::string_view name, std::uint8_t applyPalette,
                            RgbPalette& palette);
std::uint16_t SaveImageFile(std::uint8_t format, std::string_view name, std::uint16_t offset,
                            const RgbPalette& palette);
// Empty when no note procedure is installed.
std::string SaveNote(std::uint16_t result);

}  // namespace orvex
