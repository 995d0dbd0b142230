#include "platform/display/chafa_band.h"

#include <chafa.h>

#include <memory>

#include "platform/display/sixel_registers.h"

namespace orvex::display {
namespace {

struct ConfigUnref {
  void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
};
struct CanvasUnref {
  void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
};
struct SymbolMapUnref {
  void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
};
struct TermInfoUnref {
  void operator()(ChafaTermInfo* info) const { chafa_term_info_unref(info); }
};

// Plain ANSI and the DEC and kitty graphics sequences, whatever $TERM says:
// the way to draw was chosen by asking the terminal.
ChafaTermInfo* TermInfo() {
  static const std::unique_ptr<ChafaTermInfo, TermInfoUnref> info = [] {
    // The program's thread draws; libchafa's own threads would only compete
    // with the reception for the machine's cores.
    chafa_set_n_threads(1);
    return std::unique_ptr<ChafaTermInfo, TermInfoUnref>(
        chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
  }();
  return info.get();
}

ChafaCanvasMode CanvasMode(CellColours colours) {
  switch (colours) {
    case CellColours::kDirect:
      return CHAFA_CANVAS_MODE_TRUECOLOR;
    case CellColours::k256:
      // The 240 fixed colours: the first 16 are the user's own palette.
      return CHAFA_CANVAS_MODE_INDEXED_240;
    case CellColours::k16:
      return CHAFA_CANVAS_MODE_INDEXED_16;
  }
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

}  // namespace

std::string EncodeBand(TerminalGraphics way, CellColours colours, const BandPixels& pixels,
                       const BandCells& cells, std::span<const Rgb> palette) {
  if (pixels.width_px <= 0 || pixels.height_px <= 0 || cells.columns <= 0 || cells.rows <= 0)
    return {};
  const std::unique_ptr<ChafaCanvasConfig, ConfigUnref> config(chafa_canvas_config_new());
  ChafaCanvasConfig* c = config.get();
  // The frame's colours as they are: no dithering, no preprocessing.
  chafa_canvas_config_set_dither_mode(c, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(c, FALSE);
  chafa_canvas_config_set_optimizations(c, CHAFA_OPTIMIZATION_ALL);
  std::unique_ptr<ChafaSymbolMap, SymbolMapUnref> symbols;
  switch (way) {
    case TerminalGraphics::kSixel:
      // One "cell" per pixel row: the image is exactly as tall as the band.
      chafa_canvas_config_set_pixel_mode(c, CHAFA_PIXEL_MODE_SIXELS);
      chafa_canvas_config_set_cell_geometry(c, cells.cell_width_px, 1);
      chafa_canvas_config_set_geometry(c, cells.columns, pixels.height_px);
      break;
    case TerminalGraphics::kKitty:
      chafa_canvas_config_set_pixel_mode(c, CHAFA_PIXEL_MODE_KITTY);
      chafa_canvas_config_set_cell_geometry(c, cells.cell_width_px, cells.cell_height_px);
      chafa_canvas_config_set_geometry(c, cells.columns, cells.rows);
      break;
    case TerminalGraphics::kSymbols:
      chafa_canvas_config_set_pixel_mode(c, CHAFA_PIXEL_MODE_SYMBOLS);
      chafa_canvas_config_set_canvas_mode(c, CanvasMode(colours));
      chafa_canvas_config_set_geometry(c, cells.columns, cells.rows);
      symbols.reset(chafa_symbol_map_new());
      chafa_symbol_map_add_by_tags(
          symbols.get(),
          static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
      chafa_canvas_config_set_symbol_map(c, symbols.get());
      break;
  }
  const std::unique_ptr<ChafaCanvas, CanvasUnref> canvas(chafa_canvas_new(c));
  if (!canvas) return {};
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGB8,
                               reinterpret_cast<const guint8*>(pixels.first_row), pixels.width_px,
                               pixels.height_px, pixels.stride_px * static_cast<int>(sizeof(Rgb)));
  GString* printed = chafa_canvas_print(canvas.get(), TermInfo());
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  if (way == TerminalGraphics::kSixel) out = CompactSixelRegisters(out, palette);
  return out;
}

}  // namespace orvex::display
