/*
 * Replays a printer's byte stream onto a grid of dots while tracking the head's column and the
 * paper's position. Run reads the stream, Command handles what follows an ESC and returns the
 * index to resume at, and PrintColumn places the dots. The vertical position stays in line-spacing
 * units and is converted to dot rows only when needed, so odd spacings add up without rounding
 * loss.
 */
#include "print/escp_paper.h"

#include <algorithm>
#include <bit>

#include "print/escp.h"

namespace orvex {
namespace {

constexpr int kUnitsPerDotRow = 3;
// The spacing a printer starts with: 1/6 inch.
constexpr int k9PinDefaultSpacing = 36;   // 1/216 inch
constexpr int k24PinDefaultSpacing = 30;  // 1/180 inch
constexpr int kAcross = 80;
// Dot rows per inch: the 216 units of a 9-pin printer divided by 3, as the 180 units of a 24-pin
// printer give 60.
constexpr int k9PinDown = 72;
constexpr int k24PinDown = 60;
constexpr int kDotsPerColumn = 8;
constexpr std::uint8_t kTopDot = 0x80;
constexpr std::size_t kBitImageHeader = 5;  // ESC * m nL nH
constexpr std::size_t kCommandWithValue = 3;
constexpr int kHighByteWeight = 256;

// Data bytes per column of a bit-image mode: 8-dot modes 1, 24-dot modes 3,
// 48-dot modes 6.
std::size_t BytesPerColumn(std::uint8_t mode) {
  constexpr std::uint8_t kFirst24DotMode = 32;
  constexpr std::uint8_t kFirst48DotMode = 64;
  if (mode >= kFirst48DotMode) return 6;
  if (mode >= kFirst24DotMode) return 3;
  return 1;
}

// Serves one stream only: Run moves the paper out, and the position is not reset.
class StreamPrinter {
 public:
  explicit StreamPrinter(PrinterKind kind)
      : spacing_(kind == PrinterKind::k9Pin ? k9PinDefaultSpacing : k24PinDefaultSpacing) {}

  Paper Run(std::span<const std::uint8_t> stream) {
    std::size_t i = 0;
    while (i < stream.size()) {
      const std::uint8_t byte = stream[i];
      if (byte == escp::kCarriageReturn) {
        column_ = 0;
        ++i;
      } else if (byte == escp::kLineFeed) {
        // ESC/P: a line feed also returns to the left margin.
        y_units_ += spacing_;
        column_ = 0;
        ++i;
      } else if (byte == escp::kEsc) {
        i = Command(stream, i);
      } else {
        ++paper_.unknown_bytes;
        ++i;
      }
    }
    // Rounds up, so 25 units count as 9 rows. Trailing line feeds lengthen the paper without ink;
    // the limit is applied before narrowing to int.
    const std::int64_t fed_rows = (y_units_ + kUnitsPerDotRow - 1) / kUnitsPerDotRow;
    Grow(static_cast<int>(std::min<std::int64_t>(fed_rows, kMaxPaperRows)));
    return std::move(paper_);
  }

 private:
  // The command at stream[i] (an ESC); the index after it.
  std::size_t Command(std::span<const std::uint8_t> stream, std::size_t i) {
    const std::size_t left = stream.size() - i;
    if (left < 2) return Truncated(left, stream.size());
    const std::uint8_t command = stream[i + 1];
    if (command == escp::kUnidirectional || command == escp::kLineSpacing) {
      if (left < kCommandWithValue) return Truncated(left, stream.size());
      // A value of 0 is accepted, and line feeds then leave the paper where it is.
      if (command == escp::kLineSpacing) spacing_ = stream[i + 2];
      return i + kCommandWithValue;
    }
    if (command != escp::kBitImage) {
      // Not a command of ours: the ESC is skipped, what follows is read on.
      ++paper_.unknown_bytes;
      return i + 1;
    }
    if (left < kBitImageHeader) return Truncated(left, stream.size());
    const std::uint8_t mode = stream[i + 2];
    // Low byte first: 80h, 02h means 128 + 512 = 640 columns.
    const std::size_t columns = stream[i + 3] + kHighByteWeight * std::size_t{stream[i + 4]};
    const std::size_t wanted = columns * BytesPerColumn(mode);
    const std::size_t data_start = i + kBitImageHeader;
    // The header check above keeps the subtraction from going below zero.
    const std::size_t present = std::min(wanted, stream.size() - data_start);
    if (present < wanted) paper_.ends_inside_command = true;
    if (mode == escp::kEightDotMode4) {
      ++paper_.graphics_lines;
      for (std::size_t c = 0; c < present; ++c)
        PrintColumn(stream[data_start + c]);
    } else {
      // Other modes are not drawn, but their data must be skipped whole, or its bytes would be
      // read as commands.
      paper_.unknown_bytes += kBitImageHeader + present;
    }
    return data_start + present;
  }

  // Returning the stream's end stops the loop in Run.
  std::size_t Truncated(std::size_t left, std::size_t end) {
    paper_.unknown_bytes += left;
    paper_.ends_inside_command = true;
    return end;
  }

  void PrintColumn(std::uint8_t dots) {
    // Advances for blank and dropped columns too, so later columns keep their place until a CR or
    // LF.
    const std::int64_t column = column_++;
    if (column >= kPaperColumns) {
      paper_.dots_dropped += static_cast<std::size_t>(std::popcount(dots));
      return;
    }
    const std::int64_t top_row = y_units_ / kUnitsPerDotRow;
    for (int k = 0; k < kDotsPerColumn; ++k) {
      if ((dots & (kTopDot >> k)) == 0) continue;
      const std::int64_t row = top_row + k;
      if (row >= kMaxPaperRows) {
        ++paper_.dots_dropped;
        continue;
      }
      // Must come before the write below, as the cell may not exist yet. Only dots with ink get
      // here, so blank columns add no rows.
      Grow(static_cast<int>(row) + 1);
      paper_
          .dots[static_cast<std::size_t>(row) * kPaperColumns + static_cast<std::size_t>(column)] =
          1;
    }
  }

  void Grow(int rows) {
    if (rows <= paper_.rows) return;
    paper_.rows = rows;
    // Rows are stored one after another at a fixed width, so growing appends blank rows and leaves
    // earlier dots in place.
    paper_.dots.resize(static_cast<std::size_t>(rows) * kPaperColumns, 0);
  }

  Paper paper_;
  int spacing_;
  std::int64_t y_units_ = 0;
  std::int64_t column_ = 0;
};

}  // namespace

DotPitch PaperDotPitch(PrinterKind kind) {
  return {kAcross, kind == PrinterKind::k9Pin ? k9PinDown : k24PinDown};
}

Paper RenderPrinterStream(std::span<const std::uint8_t> stream, PrinterKind kind) {
  return StreamPrinter(kind).Run(stream);
}

}  // namespace orvex
