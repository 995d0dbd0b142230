// The picture files as the viewer reaches them. The image-file subsystem
// sits above the screen image, so the program installs its loaders and
// savers here at start-up, in the order of the format codes (0 GIF, 1 FIG,
// 2 TIF).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/rgb_palette.h"

namespace orvex {

inline constexpr std::size_t kImageFormats = 3;

using ImageLoader = std::uint16_t (*)(std::string_view name, std::uint8_t applyPalette,
                                      RgbPalette& palette);
using ImageSaver = std::uint16_t (*)(std::string_view name, std::uint16_t offset,
                                     const RgbPalette& palette);

struct ImageFileProcs {
  std::array<ImageLoader, kImageFormats> load{};
  std::array<ImageSaver, kImageFormats> save{};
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

}  // namespace orvex
