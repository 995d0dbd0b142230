#include "capture/calibration.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "capture/calibration_measure.h"
#include "capture/capture_state.h"
#include "capture/grey_level.h"
#include "capture/receiver_hardware.h"
#include "capture/receiver_state.h"
#include "capture/sample_stream.h"
#include "capture/signal_wait.h"
#include "capture/signal_watch.h"
#include "platform/graph/graph.h"
#include "platform/pc/ports.h"
#include "platform/text/tilde_text.h"
#include "screen/display_driver.h"
#include "screen/fast_pixels.h"
#include "screen/key_read.h"
#include "screen/screen_state.h"
#include "settings/rgb_palette.h"

namespace orvex {

namespace {

// The keyboard flag byte of the BIOS data area, at 0040:0017; bit 5 is Num Lock. With it on, the
// keypad gives the digits 7, 1, 9 and 3 that ActOnKey expects instead of cursor keys.
constexpr std::uint16_t kBiosSegment = 0x40;
constexpr std::uint16_t kKeyboardFlags = 0x17;
constexpr std::uint8_t kNumLock = 0x20;

constexpr int kColourBackground = 0;
constexpr int kColourLightBlue = 9;
constexpr int kColourLightRed = 12;
constexpr int kColourWhite = 15;

constexpr std::uint16_t kSweepColumns = PixelsPerLine;
// The trace is indexed by sweep column, so this must not be less than kSweepColumns.
constexpr std::uint16_t kTraceCapacity = 1024;
constexpr std::uint16_t kKeyStepHz = 50;
constexpr int kKeyCollisionHz = 30;
constexpr std::uint16_t kTraceHeadroomHz = 100;
constexpr int kSpaceSkipSamples = 50;
constexpr int kFrequencyBoxRight = 200;
constexpr int kTextHeight = 8;
constexpr int kCharacterWidth = 8;
constexpr int kMenuTextLeft = 2;
constexpr int kMenuTextDown = 2;

constexpr std::string_view kCalibrationMenu =
    "Calib. Menu : ~Esc~ Abort, ~CR~ End, ~A~uto, ~7~,~1~ \xF1 Black, ~9~,~3~ \xF1 White, "
    "~F4~ Capture.";
// The M key's line, right of the frequencies, in light blue: A narrows what
// it measures by 200 Hz at each end, M keeps it.
constexpr std::string_view kMeasuredHint = "M Measured: as Auto, not narrowed";
constexpr int kMeasuredHintLeft = 224;

// The colours the screen names, as a VGA shows them (the picture's palette,
// often a grey ramp, would make the trace a pale grey among greys).
constexpr RgbEntry kBlack{0, 0, 0};
constexpr RgbEntry kLightBlue{21, 21, 63};
constexpr RgbEntry kLightRed{63, 21, 21};
constexpr RgbEntry kWhite{63, 63, 63};

// The calibration screen's colours while it runs, the picture's palette
// again afterwards (VGA; an EGA keeps its greys).
class CalibrationColours {
 public:
  CalibrationColours() : vga_(DisplayKind != graph::kEgaDriver) {
    if (!vga_) return;
    RgbPalette colours = CurrentPalette;
    colours[kColourBackground] = kBlack;
    colours[kColourLightBlue] = kLightBlue;
    colours[kColourLightRed] = kLightRed;
    colours[kColourWhite] = kWhite;
    ApplyPalette(colours);
  }
  ~CalibrationColours() {
    if (vga_) ApplyPalette(CurrentPalette);
  }
  CalibrationColours(const CalibrationColours&) = delete;
  CalibrationColours& operator=(const CalibrationColours&) = delete;

 private:
  bool vga_;
};

struct CalibrationScreen {
  CalibrationGeometry display;  // from StartReceiver
  std::uint16_t visible_bottom = 0;
  std::uint16_t marker_hz = 0;
  CalibrationFrequencies f;
  DisplayRange range;
  std::uint16_t black_row = 0;
  std::uint16_t white_row = 0;
  std::uint16_t marker_row = 0;  // 0: no marker line
  std::array<std::uint16_t, kTraceCapacity> trace{};
  std::uint16_t sweep_column = 0;
  std::uint8_t key = 0;
};

std::uint16_t RowOf(const CalibrationScreen& s, std::uint16_t frequency_hz) {
  return FrequencyRow(frequency_hz, FrequencyAxis{s.display.baseline_row, s.display.plot_height,
                                                  s.range.DisplayMaxHz});
}

// Tells whether a dot at this row would damage a line. With no marker, marker_row is 0, so row 0
// counts as taken too.
bool IsReferenceRow(const CalibrationScreen& s, std::uint16_t row) {
  return row == s.black_row || row == s.white_row || row == s.marker_row;
}

void FullWidthLine(int row) {
  graph::Line(0, row, graph::GetMaxX(), row);
}

void ClearScreenRows(const CalibrationScreen& s) {
  graph::SetFillStyle(graph::FillPattern::kSolid, kColourBackground);
  graph::Bar(0, 0, graph::GetMaxX(), s.visible_bottom);
}

// A white rule on the menu row, the text two rows lower from column 2; each
// "~" switches between light blue and white and is not drawn.
void DrawTildeText(int x, int y, std::string_view text) {
  for (const text::TildeRun& run : text::TildeRuns(text)) {
    graph::SetColor(run.highlight ? kColourWhite : kColourLightBlue);
    if (!run.text.empty()) graph::OutTextXY(x, y, run.text);
    x += kCharacterWidth * static_cast<int>(run.text.size());
  }
}

void DrawMenuLine(const CalibrationScreen& s) {
  ShownKeyMenu.assign(kCalibrationMenu);
  graph::SetColor(kColourWhite);
  FullWidthLine(s.display.menu_row);
  DrawTildeText(kMenuTextLeft, s.display.menu_row + kMenuTextDown, kCalibrationMenu);
  graph::SetColor(kColourLightBlue);
  graph::OutTextXY(kMeasuredHintLeft, s.display.text_row, kMeasuredHint);
}

// In the current drawing colour: "F.Black 1000 F.White 5000".
void ShowFrequencies(const CalibrationScreen& s) {
  // The text is always 25 characters, as a 16-bit value has at most five digits. At 8 pixels each
  // that is 200 pixels, which the cleared box covers.
  char text[32];
  std::snprintf(text, sizeof text, "F.Black%5u F.White%5u", static_cast<unsigned>(s.f.black_hz),
                static_cast<unsigned>(s.f.white_hz));
  graph::SetFillStyle(graph::FillPattern::kSolid, kColourBackground);
  graph::Bar(0, s.display.text_row, kFrequencyBoxRight, s.display.text_row + kTextHeight - 1);
  graph::OutTextXY(0, s.display.text_row, text);
}

// Recomputes the rows from the present range. The marker is drawn last and so lies on top where
// lines meet, and only when it is below the top of the axis.
void DrawReferenceLines(CalibrationScreen& s) {
  s.black_row = RowOf(s, s.f.black_hz);
  s.white_row = RowOf(s, s.f.white_hz);
  graph::SetColor(kColourWhite);
  FullWidthLine(s.black_row);
  FullWidthLine(s.white_row);
  graph::SetColor(kColourLightBlue);
  s.marker_row = 0;
  if (s.marker_hz < s.range.DisplayMaxHz) {
    s.marker_row = RowOf(s, s.marker_hz);
    FullWidthLine(s.marker_row);
  }
  ShowFrequencies(s);
}

void Dot(std::uint16_t x, std::uint16_t y, std::uint8_t colour) {
  PutPixelFast(x, y, colour);
  ResetGraphicsController();
}

// Draws one column's trace dot for the next frequency, erasing the old one.
void SweepOneColumn(CalibrationScreen& s) {
  std::uint16_t f = ReadFrequency();
  // Readings are held 100 Hz below the top of the axis: on the 5000 Hz range, 4950 is drawn at
  // 4900.
  const auto ceiling = static_cast<std::uint16_t>(s.range.DisplayMaxHz - kTraceHeadroomHz);
  f = std::min(f, ceiling);
  const std::uint16_t column = s.sweep_column;
  if (!IsReferenceRow(s, s.trace[column])) Dot(column, s.trace[column], kColourBackground);
  std::uint16_t row = RowOf(s, f);
  if (!IsReferenceRow(s, row)) {
    Dot(column, row, kColourLightRed);
  } else {
    // No dot was drawn because a line is there, so the top margin is stored as the place to erase
    // on the next sweep.
    row = s.display.top_margin;
  }
  s.trace[column] = row;
  ++s.sweep_column;
}

// Erases a reference line before it moves: where the marker lies on it, the
// marker's colour comes back.
void EraseLine(const CalibrationScreen& s, std::uint16_t row) {
  graph::SetColor(s.marker_row == row ? kColourLightBlue : kColourBackground);
  FullWidthLine(row);
}

// Values stay within 0..65535 where a step would pass either end.
std::uint16_t ClampHz(int hz) {
  return static_cast<std::uint16_t>(std::clamp(hz, 0, 0xFFFF));
}

// Going up, black may meet white but not pass it: with white at 2300, 2250 moves to 2300, while
// 2280 would reach 2330 and is put at 2270. Going down, the limit is tested before the step, so
// with a limit of 1550 a black of 1560 still moves to 1510 and then stays.
void MoveBlack(CalibrationScreen& s, int step_hz) {
  EraseLine(s, s.black_row);
  if (step_hz > 0) {
    int black = s.f.black_hz + step_hz;
    if (black > s.f.white_hz) black = s.f.white_hz - kKeyCollisionHz;
    s.f.black_hz = ClampHz(black);
  } else if (s.f.black_hz > s.range.black_lower_limit) {
    s.f.black_hz = ClampHz(s.f.black_hz + step_hz);
  }
  s.black_row = RowOf(s, s.f.black_hz);
  graph::SetColor(kColourWhite);
  FullWidthLine(s.black_row);
  ShowFrequencies(s);
}

// The mirror of MoveBlack: a step down that would pass black ends 30 Hz above it, and a step up is
// allowed from any value below the upper limit, so 4940 can still become 4990.
void MoveWhite(CalibrationScreen& s, int step_hz) {
  EraseLine(s, s.white_row);
  if (step_hz < 0) {
    int white = s.f.white_hz + step_hz;
    if (white < s.f.black_hz) white = s.f.black_hz + kKeyCollisionHz;
    s.f.white_hz = ClampHz(white);
  } else if (s.f.white_hz < s.range.white_upper_limit) {
    s.f.white_hz = ClampHz(s.f.white_hz + step_hz);
  }
  s.white_row = RowOf(s, s.f.white_hz);
  graph::SetColor(kColourWhite);
  FullWidthLine(s.white_row);
  ShowFrequencies(s);
}

// The range may change, which moves every row, so the whole screen is redrawn. The measurement
// reads exactly one line of samples, so the sweep goes on at the same place in the picture line.
void RunAutoCalibration(CalibrationScreen& s) {
  const AutoCalibration automatic = AutoCalibrate();
  s.f = automatic.frequencies;
  s.range = automatic.range;
  ClearScreenRows(s);
  DrawMenuLine(s);
  DrawReferenceLines(s);
}

// The M key: the line measured as A measures it, kept as measured.
void RunMeasuredCalibration(CalibrationScreen& s) {
  s.f = MeasureLine();
  s.range = DisplayRangeFor(s.f.white_hz);
  ClearScreenRows(s);
  DrawMenuLine(s);
  DrawReferenceLines(s);
}

void ActOnKey(CalibrationScreen& s) {
  switch (s.key) {
    case 'A':
      RunAutoCalibration(s);
      break;
    case 'M':
      RunMeasuredCalibration(s);
      break;
    case '7':
      MoveBlack(s, +kKeyStepHz);
      break;
    case '1':
      MoveBlack(s, -kKeyStepHz);
      break;
    case '9':
      MoveWhite(s, +kKeyStepHz);
      break;
    case '3':
      MoveWhite(s, -kKeyStepHz);
      break;
    case ' ':
      for (int i = 0; i < kSpaceSkipSamples; ++i)
        ReadFrequency();
      break;
    default:
      break;
  }
}

bool EndsCalibration(std::uint8_t key) {
  return key == kKeyEsc || key == kKeyEnter || key == kKeyF4;
}

void RunCalibrationLoop(CalibrationScreen& s, std::uint8_t flags) {
  do {
    pc::PokeByte(kBiosSegment, kKeyboardFlags, static_cast<std::uint8_t>(flags | kNumLock));
    while (s.sweep_column < kSweepColumns && !KeyPressed())
      SweepOneColumn(s);
    if (!KeyPressed()) {
      s.sweep_column = 0;
      // A source that has run out leaves nothing to calibrate on; a stop of
      // the run ends the calibration as Esc does.
      if (ReceptionStopped() && (LastReceptionEnd() == ReceptionEnd::kSourceEnded ||
                                 LastReceptionEnd() == ReceptionEnd::kStopped)) {
        s.key = kKeyEsc;
      }
      continue;
    }
    s.key = UpperKey(ReadKeyCode());
    ActOnKey(s);
  } while (!EndsCalibration(s.key));
}

}  // namespace

std::uint8_t Calibrate(std::uint16_t& white, std::uint16_t& black, std::uint16_t& span) {
  WatchSignal(KeyWatch::kBiosKeyboard);
  const std::uint8_t flags = pc::PeekByte(kBiosSegment, kKeyboardFlags);
  pc::PokeByte(kBiosSegment, kKeyboardFlags, static_cast<std::uint8_t>(flags | kNumLock));

  const CalibrationColours colours;
  CalibrationScreen s;
  s.display = TheCalibrationGeometry;
  s.visible_bottom = TheReceiverConfig.visible_bottom;
  s.marker_hz = MarkerFrequency;
  ClearScreenRows(s);
  DrawMenuLine(s);

  // The measured line chooses the range; the caller's values, clamped to it,
  // are the ones edited.
  s.f = MeasureLine();
  s.range = DisplayRangeFor(s.f.white_hz);
  if (white > s.range.DisplayMaxHz) white = s.range.DisplayMaxHz;
  if (black > s.range.DisplayMaxHz) black = s.range.DisplayMinHz;
  s.f = CalibrationFrequencies{black, white};
  s.sweep_column = 0;
  DrawReferenceLines(s);

  RunCalibrationLoop(s, flags);

  std::uint8_t result = s.key;
  if (s.key != kKeyEsc) {
    if (s.f.white_hz == s.f.black_hz) {
      result = kCalibrationEqual;  // reported, and the previous values kept
    } else {
      black = s.f.black_hz;
      white = s.f.white_hz;
      MidFrequency = static_cast<std::uint16_t>((static_cast<std::uint32_t>(black) + white) / 2);
    }
  }
  // Also after Esc: the clamping at the start may have moved the values.
  span = static_cast<std::uint16_t>(white - black);

  pc::PokeByte(kBiosSegment, kKeyboardFlags, flags);
  ClearScreenRows(s);
  ResetGraphicsController();
  for (int column = s.sweep_column; column <= kSweepColumns; ++column)
    ReadFrequency();
  UnwatchSignal();
  return result;
}

}  // namespace orvex
