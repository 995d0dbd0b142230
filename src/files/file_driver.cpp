#include "files/file_driver.h"

#include <algorithm>
#include <string>

#include "files/files_state.h"
#include "files/image_file.h"
#include "files/image_name.h"
#include "platform/dos/numbered_name.h"
#include "platform/graph/graph.h"
#include "screen/display_driver.h"
#include "screen/display_window.h"
#include "screen/fast_pixels.h"
#include "screen/key_menu.h"
#include "screen/screen_state.h"
#include "settings/settings_state.h"

namespace orvex {

namespace {

// Tildes apart, both menu texts have 67 characters before "000", and 67 x 8 pixels is the 536 of
// kProgressColumn. A change of wording in either must keep that position.
constexpr std::string_view kLoadMenu =
    "~Please wait for loading image.~          Loaded line/Total lines :  000/";
constexpr std::string_view kSaveMenu =
    "~Please wait for saving image.~            Saved line/Total lines :  000/";
constexpr std::uint16_t kMaxOffset = kPictureWidth;
// The progress count stands over the "000" of the key-menu text.
constexpr int kProgressColumn = 536;
constexpr int kProgressTop = 2;
constexpr int kProgressRight = 560;
constexpr int kProgressBottom = 9;
constexpr int kProgressColour = 9;
constexpr int kProgressBackground = 0;

// A number right-aligned in three characters, wider when it has more digits.
std::string Field3(std::uint16_t value) {
  std::string text = std::to_string(value);
  // Padding keeps the units digit in place as the count grows: 7 becomes two spaces and "7".
  if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
  return text;
}

void ShowProgress() {
  // The bar wipes the previous count first, as the text alone would be drawn over the old digits.
  graph::Bar(ImageLeft + kProgressColumn, kProgressTop, kProgressRight, kProgressBottom);
  graph::OutTextXY(ImageLeft + kProgressColumn, kProgressTop, Field3(TheLineTransfer.progress));
}

void SetProgressColours() {
  graph::SetFillStyle(graph::FillPattern::kEmpty, kProgressBackground);
  graph::SetColor(kProgressColour);
}

std::uint16_t LastPageRow() {
  return static_cast<std::uint16_t>(graph::GetMaxY());
}

// Holds no state of its own; the row to draw next is in TheLineTransfer.
class PageLineSink final : public PictureLineSink {
 public:
  bool StoreLine(PictureLineView pixels) override { return StoreLoadedLine(pixels); }
  bool StoreLineAt(std::uint16_t line, PictureLineView pixels) override {
    return StoreLoadedLineAt(line, pixels);
  }
};

class PageLineSource final : public PictureLineSource {
 public:
  void FetchLine(PictureLineBuffer pixels) override { FetchSavedLine(pixels); }
};

}  // namespace

bool StoreLoadedLine(PictureLineView pixels) {
  if (TheLineTransfer.row_cursor > TheLineTransfer.last_row) return false;
  // Colours are 4-bit; a foreign file's larger indices keep their low bits.
  std::transform(pixels.begin(), pixels.end(), TheLineTransfer.line.pixels.begin(),
                 [](std::uint8_t pixel) { return static_cast<std::uint8_t>(pixel & 0x0F); });
  WritePixelRow(ImageLeft, TheLineTransfer.row_cursor, TheLineTransfer.line);
  ++TheLineTransfer.row_cursor;
  ++TheLineTransfer.progress;
  ShowProgress();
  // The answer is about the row below, not the one just drawn: with last_row 479, row 479 is drawn
  // and the result is false.
  return TheLineTransfer.row_cursor <= TheLineTransfer.last_row;
}

bool StoreLoadedLineAt(std::uint16_t line, PictureLineView pixels) {
  // Added in 32 bits so that a large line number cannot wrap round to a row on the page: 65535 +
  // 10 would become 9 in 16 bits.
  const std::uint32_t row = std::uint32_t{ImageTop} + line;
  if (row > TheLineTransfer.last_row) return false;
  TheLineTransfer.row_cursor = static_cast<std::uint16_t>(row);
  // The result is ignored because it speaks of the next row, while an interlaced file may continue
  // higher up the page.
  StoreLoadedLine(pixels);
  return true;
}

// Makes no test against the last row, which a save leaves at 0; the count that RunSaveFrame passes
// to the line loop keeps the cursor on the page.
void FetchSavedLine(PictureLineBuffer pixels) {
  ReadPixelRow(TheLineTransfer.x1, TheLineTransfer.row_cursor, TheLineTransfer.x2,
               TheLineTransfer.line);
  std::copy_n(TheLineTransfer.line.pixels.begin(), kPictureWidth, pixels.begin());
  ++TheLineTransfer.row_cursor;
  ++TheLineTransfer.progress;
  ShowProgress();
}

std::uint16_t RunLoadFrame(std::string_view name, std::uint8_t applyPalette, RgbPalette& palette,
                           LoadSteps& steps) {
  const std::string file_name = TakeImageName(name);
  PageOverwritten = false;
  SetDisplayOrigin(ImageLeft, ImageTop);
  SetSplitLine(SplitLine);
  TheLineTransfer = LineTransfer{};
  TheLineTransfer.row_cursor = ImageTop;
  TheLineTransfer.last_row = LastPageRow();
  // Cleared before the file is opened, so a load that fails there does not hand back the caller's
  // old palette.
  palette = RgbPalette{};

  dos::DosFile file;
  if (const std::uint16_t code = OpenImageFile(file, file_name, kOpenImageFile); code != 0) {
    CloseImageFile(file);
    return code;
  }
  ImageFileSource source(file);
  std::uint16_t lines = 0;
  if (const std::uint16_t code = steps.HeaderStep(source, lines, palette); code != 0) {
    CloseImageFile(file);
    return code;
  }
  ImageLines = lines;
  // The EGA test comes first: on that display even a format that always applies its palette does
  // not get it.
  if (DisplayKind != graph::kEgaDriver && (applyPalette != 0 || steps.AlwaysApplyPalette())) {
    ApplyPalette(palette);
  }
  DrawKeyMenu(0, 0, std::string(kLoadMenu) + Field3(ImageLines));
  SetProgressColours();

  PageLineSink sink;
  // The line loop's code is kept as the result, and the code from closing the file is not looked
  // at.
  const std::uint16_t result = steps.LineLoop(source, sink);
  CloseImageFile(file);
  return result;
}

std::uint16_t RunSaveFrame(std::string_view name, std::string_view extension, std::uint16_t offset,
                           const RgbPalette& palette, SaveSteps& steps) {
  std::string file_name = TakeImageName(name);
  PageOverwritten = false;
  if (ImageLines <= ImageTop) return kImageTooSmall;

  // A bottom-up capture ends at the page's last row. The lines saved are
  // those the picture area holds, whatever ImageLines says.
  const std::uint32_t page_rows = LastPageRow() + 1u;
  const std::uint32_t picture_rows = page_rows > ImageTop ? page_rows - ImageTop : 0;
  const auto count = static_cast<std::uint16_t>(std::min<std::uint32_t>(ImageLines, picture_rows));
  const std::uint32_t first_row = TheReceiverParams.DownToUp ? page_rows - count : ImageTop;

  offset = std::min(offset, kMaxOffset);
  TheLineTransfer = LineTransfer{};
  TheLineTransfer.row_cursor = static_cast<std::uint16_t>(first_row);
  TheLineTransfer.x1 = static_cast<std::uint16_t>(offset + ImageLeft);
  TheLineTransfer.x2 = static_cast<std::uint16_t>(offset + kPictureWidth - 1);
  DrawKeyMenu(0, 0, std::string(kSaveMenu) + Field3(ImageLines));

  // An empty name, or a directory, is the date and time there; that name
  // never replaces a file, it takes the next free one instead.
  const bool dated = file_name.empty() || file_name.back() == '/';
  const std::string stem = dated ? file_name + MakeDefaultImageName() : file_name;
  file_name = TakeImageName(dos::NumberedName(stem, 1, extension));
  LastImageName = FullImageName(file_name);

  dos::DosFile file;
  bool replaced = false;
  // Every way out of a named save is told in PictureSaves.
  const auto finish = [&](std::uint16_t code) {
    PictureSaves.push_back({.name = LastImageName, .result = code, .replaced = replaced});
    return code;
  };
  // A step that fails discards the new file: no partial one is left, and
  // a file of the name stays as it was.
  const auto failed = [&](std::uint16_t code) {
    DiscardImageFile(file);
    return finish(code);
  };
  if (const std::uint16_t code = steps.Prepare(); code != 0) return finish(code);
  if (!dated) replaced = ImageFileExists(file_name);
  if (const std::uint16_t code =
          OpenImageFile(file, file_name, dated ? kCreateNewImageFile : kCreateImageFile);
      code != 0) {
    replaced = false;
    return finish(code);
  }
  ImageFileSink sink(file);
  if (const std::uint16_t code = steps.HeaderStep(sink, count, palette); code != 0)
    return failed(code);
  SetProgressColours();
  PageLineSource source;
  if (const std::uint16_t code = steps.LineLoop(sink, source, count); code != 0)
    return failed(code);
  if (const std::uint16_t code = steps.ClosingStep(sink); code != 0) return failed(code);
  // The whole picture takes its name only now; a dated one whose name has
  // been taken meanwhile takes the next free one.
  std::uint16_t closed = CloseImageFile(file);
  for (unsigned number = 2;
       dated && closed == dos::kIoFileExists && number <= dos::kMostNumberedNames; ++number) {
    const std::string next = TakeImageName(dos::NumberedName(stem, number, extension));
    if (next == file_name) break;  // the number was cut off: no other name to try
    file_name = next;
    LastImageName = FullImageName(file_name);
    closed = CloseImageFileAs(file, file_name);
  }
  if (closed != 0) return failed(closed);
  return finish(closed);
}

}  // namespace orvex
