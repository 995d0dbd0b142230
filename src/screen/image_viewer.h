// The image viewer: shows a picture file on the screen image and lets the
// user work on it with single keys: scroll it, shift it sideways (which
// moves the start of the picture lines, so that a picture received with the
// wrong line start can be straightened and saved), mirror it, edit its
// palette, enlarge a part of it, print it and save it again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/rgb_palette.h"

namespace orvex {

// Runs the viewer on the file, loaded with the loader of `format` (0 GIF,
// 1 FIG, 2 TIF); returns the I/O result of the last scratch-file save (0
// when none failed or none was made). A file that cannot be read ends the
// viewer at once: it returns the load's result, which ViewerLoadResult
// keeps (so that it is not taken for the scratch file's).
std::uint16_t ImageViewer(std::string_view file_name, std::uint8_t format);

// Whether the entries for colours 0 to MaxColour agree.
bool PaletteEquals(const RgbPalette& a, const RgbPalette& b);

// The path's directory followed by its name, without the extension.
std::string SaveNameFromPath(std::string_view path);

// The scratch copy of the page: "ORVEX.$$$" in the buffer directory, or
// the station directory when none is set (buffer_path.h); made at the first
// zoom or hard copy and removed when the viewer ends.
inline constexpr std::string_view kScratchFileName = "ORVEX.$$$";

}  // namespace orvex
