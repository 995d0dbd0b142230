/*
 * Fills a table, indexed by format code, with the load and save functions for GIF, FIG and TIF,
 * and returns it by value.
 */
#include "files/image_file_table.h"

#include "files/image_load_save.h"
#include "settings/receiver_params.h"

namespace orvex {

ImageFileProcs ImageFileTable() {
  ImageFileProcs procs;
  procs.load[kFormatGif] = &LoadGifImage;
  procs.load[kFormatFig] = &LoadFigImage;
  procs.load[kFormatTif] = &LoadTifImage;
  procs.save[kFormatGif] = &SaveGifImage;
  procs.save[kFormatFig] = &SaveFigImage;
  procs.save[kFormatTif] = &SaveTifImage;
  return procs;
}

}  // namespace orvex
