/*
 * Maps between a path's extension, the picture format and the station's format code, with one
 * table serving both directions of the extension lookup.
 */
#include "app/station/picture_format.h"

#include <array>
#include <cctype>
#include <string>

#include "settings/receiver_params.h"

namespace orvex {
namespace {

struct FormatExtension {
  PictureFormat format;
  std::string_view extension;
};

constexpr std::array<FormatExtension, 4> kExtensions{{
    {PictureFormat::kFig, ".FIG"},
    {PictureFormat::kGif, ".GIF"},
    {PictureFormat::kTif, ".TIF"},
    {PictureFormat::kPng, ".PNG"},
}};

}  // namespace

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "run.d/chart" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  std::string extension(path.substr(dot));
  // The table is in upper case, so ".gif" is raised to ".GIF". The cast matters because toupper is
  // undefined for negative char values.
  for (char& c : extension)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const FormatExtension& entry : kExtensions) {
    if (entry.extension == extension) return entry.format;
  }
  return std::nullopt;
}

std::uint8_t ImageFormatCode(PictureFormat format) {
  switch (format) {
    case PictureFormat::kGif:
      return kFormatGif;
    case PictureFormat::kTif:
      return kFormatTif;
    case PictureFormat::kFig:
    // PNG has no code of its own here and would get FIG's, so callers must handle PNG before
    // asking.
    case PictureFormat::kPng:
      break;
  }
  return kFormatFig;
}

std::string_view UpperExtension(PictureFormat format) {
  for (const FormatExtension& entry : kExtensions) {
    if (entry.format == format) return entry.extension;
  }
  return {};
}

}  // namespace orvex
