/*
 * Makes the archive's file names and recognises them again. PictureStem builds a stem from a time
 * and a cleaned label; the Is... functions test shapes, with IsStem as the common core under the
 * different endings. StemOf goes the other way and reduces a file name to the stem that ties a
 * picture, its record and its full picture together. All of it works on text alone and never looks
 * at the disk.
 */
#include "archive/picture_names.h"

#include <algorithm>
#include <cctype>

namespace orvex::archive {
namespace {

constexpr std::size_t kMaxLabelLength = 40;
// "HHMMSSZ", a label, and a suffix for names that collide.
constexpr std::size_t kMaxStemLength = 7 + 1 + kMaxLabelLength + 8;
constexpr std::size_t kTimeLength = 6;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLabelCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '-';
}

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  // Without this check a name shorter than the ending would make the iterator below point before
  // the name's start.
  if (name.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), name.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      // tolower is undefined for negative values other than EOF, and a plain char
                      // above 127 may be negative, hence the casts.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

bool StemBefore(std::string_view name, std::string_view ending) {
  return EndsWithNoCase(name, ending) && IsStem(name.substr(0, name.size() - ending.size()));
}

}  // namespace

std::string FileLabel(std::string_view label) {
  // The cut and the replacement count bytes, not characters: "Köln" in UTF-8 has five bytes and
  // becomes "K--ln".
  std::string out(label.substr(0, kMaxLabelLength));
  std::replace_if(
      out.begin(), out.end(), [](char c) { return !IsLabelCharacter(c); }, '-');
  return out;
}

std::string PictureStem(UtcSeconds start, std::string_view label) {
  std::string stem = TimeOfDayName(start);
  if (!label.empty()) stem += "_" + FileLabel(label);
  return stem;
}

// Only the shape is tested, not the calendar: "2025-99-99" passes.
bool IsDayName(std::string_view name) {
  if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!IsDigit(name[i])) return false;
  }
  return true;
}

bool IsStem(std::string_view name) {
  // The lower bound makes name[kTimeLength] below a valid index. The upper one is 56, and the
  // longest stem PlacePicture forms has 7 + 1 + 40 + 5 = 53 characters, with the suffix "_1000".
  if (name.size() <= kTimeLength || name.size() > kMaxStemLength) return false;
  if (!std::all_of(name.begin(), name.begin() + kTimeLength, IsDigit)) return false;
  if (name[kTimeLength] != 'Z') return false;
  return std::all_of(name.begin() + kTimeLength + 1, name.end(),
                     [](char c) { return IsLabelCharacter(c) || c == '_'; });
}

bool IsPictureName(std::string_view name) {
  return std::any_of(std::begin(kPictureExtensions), std::end(kPictureExtensions),
                     [name](std::string_view extension) { return StemBefore(name, extension); });
}

bool IsRecordName(std::string_view name) {
  return StemBefore(name, kRecordExtension);
}

bool IsFullPictureName(std::string_view name) {
  return StemBefore(name, kFullExtension);
}

bool IsArchiveFileName(std::string_view name) {
  return IsPictureName(name) || IsRecordName(name) || IsFullPictureName(name);
}

std::string StemOf(std::string_view name) {
  if (IsFullPictureName(name))
    return std::string(name.substr(0, name.size() - kFullExtension.size()));
  const std::size_t dot = name.find('.');
  // A stem holds no dot, so the first dot is where the extension starts. "notes.txt" fails the
  // test and comes back whole.
  if (dot != std::string_view::npos && IsStem(name.substr(0, dot)) && IsArchiveFileName(name))
    return std::string(name.substr(0, dot));
  return std::string(name);
}

}  // namespace orvex::archive
