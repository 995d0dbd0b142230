// The picture on the page of the open screen image, as whole files and as
// rows: the station's own loaders and savers for FIG, GIF and TIF, PNG
// through libpng. A picture's rows are the page rows from ImageTop down
// (from 800 - ImageLines down after a bottom-up capture), ImageLines of
// them, shown with CurrentPalette.
#pragma once

#include <string>

#include "app/station/indexed_picture.h"
#include "app/station/output_file.h"
#include "app/station/picture_format.h"

namespace orvex {

// Rows of the page that a picture can fill: ImageTop (10) to 799, of 640
// pixels each.
inline constexpr std::uint16_t kPagePictureRows = 790;
inline constexpr std::uint16_t kPagePictureWidth = 640;

// With an `offset`, each row is taken from that column of its page row on,
// continued by the first pixels of the next row, as the savers take it
// after the pan menu.
IndexedPicture ReadPagePicture(std::uint16_t offset = 0);
// Draws the picture from ImageTop down (at most kPagePictureRows rows, 640
// pixels each; narrower rows are filled with colour 0), sets ImageLines and
// CurrentPalette and shows the palette.
void WritePagePicture(const IndexedPicture& picture);

// Loads a picture file onto the page. A failure gives the reason ("not a
// GIF87a file (250)").
Status LoadPictureFile(const std::string& path, PictureFormat format);
// Saves the page's picture into the output's temporary file, its rows from
// the horizontal offset on.
Status SavePictureFile(const PendingOutput& output, PictureFormat format, std::uint16_t offset = 0);

}  // namespace orvex
