#include "platform/display/terminal_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/display/chafa_band.h"

namespace orvex::display {
namespace {

constexpr int kAssumedCellWidthPx = 10;
constexpr int kAssumedCellHeightPx = 20;
constexpr int kShapeWidth = 4;  // the monitor's shape
constexpr int kShapeHeight = 3;
constexpr int kSixelRowPx = 6;
// xterm draws no sixel image wider or taller than 1000 pixels by default.
constexpr int kMaxSixelPx = 1000;
// The last row stays free: a line of cells that reached it could scroll the
// terminal. A sixel image may reach a few pixels into the row below it, and
// the terminal may move the cursor to the row after that: two rows.
int FreeRows(TerminalGraphics way) {
  return way == TerminalGraphics::kSixel ? 2 : 1;
}

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
constexpr std::string_view kDeleteKittyImages = "\x1b_Ga=d,d=A,q=2\x1b\\";

std::size_t At(int index) {
  return static_cast<std::size_t>(index);
}

constexpr std::size_t kMaxPaletteColours = 16;

// The colours of a band when there are at most 16 of them, else none.
std::vector<Rgb> BandColours(const BandPixels& band) {
  std::vector<Rgb> colours;
  for (int y = 0; y < band.height_px; ++y) {
    const Rgb* row = band.first_row + static_cast<std::ptrdiff_t>(y) * band.stride_px;
    for (int x = 0; x < band.width_px; ++x) {
      if (std::find(colours.begin(), colours.end(), row[x]) != colours.end()) continue;
      if (colours.size() == kMaxPaletteColours) return {};
      colours.push_back(row[x]);
    }
  }
  return colours;
}

int RoundUp(int value, int step) {
  return (value + step - 1) / step * step;
}

}  // namespace

PictureLayout LayoutPicture(const console::TerminalSize& size, TerminalGraphics way) {
  PictureLayout layout;
  if (size.columns <= 0 || size.rows <= FreeRows(way)) return layout;
  const bool told = size.width_px >= size.columns && size.height_px >= size.rows;
  layout.cell_width_px = told ? size.width_px / size.columns : kAssumedCellWidthPx;
  layout.cell_height_px = told ? size.height_px / size.rows : kAssumedCellHeightPx;
  const int rows_free = size.rows - FreeRows(way);
  int width_px = size.columns * layout.cell_width_px;
  int height_px = rows_free * layout.cell_height_px;
  if (way == TerminalGraphics::kSixel) {
    width_px = std::min(width_px, kMaxSixelPx);
    height_px = std::min(height_px, kMaxSixelPx);
  }
  width_px = std::min(width_px, height_px * kShapeWidth / kShapeHeight);
  height_px = width_px * kShapeHeight / kShapeWidth;
  layout.columns = width_px / layout.cell_width_px;
  layout.rows = height_px / layout.cell_height_px;
  if (layout.columns == 0 || layout.rows == 0) return PictureLayout{};
  layout.column = (size.columns - layout.columns) / 2;
  layout.row = (rows_free - layout.rows) / 2;
  return layout;
}

std::string TerminalPicture::Update(const Frame& frame, const console::TerminalSize& size,
                                    DrawScope scope) {
  last_bands_.clear();
  last_whole_ = false;
  std::string out;
  const bool whole =
      !valid_ || !(size == size_) || frame.width != shown_.width || frame.height != shown_.height;
  if (whole) {
    size_ = size;
    layout_ = LayoutPicture(size, way_);
    out = Clear();
    valid_ = true;
    // A sixel image is whole sixel rows tall: the last band's may reach
    // below the picture, into black.
    scaled_.Resize(layout_.width_px(), RoundUp(layout_.height_px(), kSixelRowPx) + kSixelRowPx);
  }
  if (whole) shown_ = frame;
  if (layout_.rows == 0 || frame.height == 0) return out;

  std::vector<bool> changed(At(frame.height), whole);
  if (!whole) {
    for (int y = 0; y < frame.height; ++y)
      changed[At(y)] = std::memcmp(frame.Row(y), shown_.Row(y), At(frame.row_bytes())) != 0;
  }
  Scale(frame, changed);

  // The cell rows that show a changed frame row.
  const int height_px = layout_.height_px();
  const auto frame_row = [&](int py) { return At(py) * At(frame.height) / At(height_px); };
  std::vector<bool> cell_changed(At(layout_.rows), false);
  for (int py = 0; py < height_px; ++py) {
    if (changed[frame_row(py)]) cell_changed[At(py / layout_.cell_height_px)] = true;
  }
  if (scope == DrawScope::kNewestRow && !whole) {
    // Only the lowest changed row: where a capture's newest line is.
    bool kept = false;
    for (int r = layout_.rows - 1; r >= 0; --r) {
      if (cell_changed[At(r)] && !kept) {
        kept = true;
      } else {
        cell_changed[At(r)] = false;
      }
    }
  }
  // The terminal shows a frame row once every cell row it is drawn in is.
  std::vector<bool> drawn(At(frame.height), true);
  for (int py = 0; py < height_px; ++py) {
    if (!cell_changed[At(py / layout_.cell_height_px)]) drawn[frame_row(py)] = false;
  }
  for (int y = 0; y < frame.height; ++y) {
    if (changed[At(y)] && drawn[At(y)])
      std::memcpy(shown_.Row(y), frame.Row(y), At(frame.row_bytes()));
  }

  for (int r = 0; r < layout_.rows;) {
    if (!cell_changed[At(r)]) {
      ++r;
      continue;
    }
    RowSpan band{r, r};
    while (band.end < layout_.rows && cell_changed[At(band.end)])
      ++band.end;
    r = band.end;
    if (way_ == TerminalGraphics::kKitty) {
      // An image for each cell row: a new one replaces the old, which the
      // terminal would otherwise keep beneath it (rows count from 1 here).
      for (int k = band.first; k < band.end; ++k) {
        if (!whole) out += "\x1b_Ga=d,d=Y,y=" + std::to_string(layout_.row + k + 1) + ",q=2\x1b\\";
        out += DrawBand(RowSpan{k, k + 1});
      }
    } else {
      out += DrawBand(band);
    }
    last_bands_.push_back(band);
  }
  last_whole_ = whole;
  return out;
}

std::string TerminalPicture::Clear() const {
  std::string out(kClearScreen);
  if (way_ == TerminalGraphics::kKitty) out.insert(0, kDeleteKittyImages);
  return out;
}

void TerminalPicture::Scale(const Frame& frame, const std::vector<bool>& changed_rows) {
  const int width_px = layout_.width_px();
  const int height_px = layout_.height_px();
  std::vector<std::size_t> source_x(At(width_px));
  for (std::size_t px = 0; px < source_x.size(); ++px)
    source_x[px] = px * At(frame.width) / At(width_px);
  for (int py = 0; py < height_px; ++py) {
    const int fy = static_cast<int>(At(py) * At(frame.height) / At(height_px));
    if (!changed_rows[At(fy)]) continue;
    const Rgb* from = frame.Row(fy);
    Rgb* to = scaled_.Row(py);
    for (std::size_t px = 0; px < source_x.size(); ++px)
      to[px] = from[source_x[px]];
  }
}

std::string TerminalPicture::DrawBand(RowSpan band) {
  const int ch = layout_.cell_height_px;
  const int first_px = band.first * ch;
  int height_px = (band.end - band.first) * ch;
  if (way_ == TerminalGraphics::kSixel) height_px = RoundUp(height_px, kSixelRowPx);
  const BandPixels pixels{scaled_.Row(first_px), layout_.width_px(), height_px, scaled_.width};
  const BandCells cells{layout_.columns, band.end - band.first, layout_.cell_width_px, ch};
  const std::string encoded = way_ == TerminalGraphics::kSixel
                                  ? EncodeBand(way_, colours_, pixels, cells, BandColours(pixels))
                                  : EncodeBand(way_, colours_, pixels, cells);
  const int row = layout_.row + band.first;
  if (way_ != TerminalGraphics::kSymbols) return MoveTo(row, layout_.column) + encoded;
  // One line of cells per row, each from the picture's left edge.
  std::string out;
  std::size_t start = 0;
  for (int r = row; start < encoded.size(); ++r) {
    std::size_t end = encoded.find('\n', start);
    if (end == std::string::npos) end = encoded.size();
    out += MoveTo(r, layout_.column);
    out.append(encoded, start, end - start);
    start = end + 1;
  }
  return out;
}

}  // namespace orvex::display
