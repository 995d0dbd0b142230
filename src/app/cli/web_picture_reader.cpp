/*
 * Reads a picture file in the format its name implies and flattens its rows into one block of
 * palette indices with a byte palette for the web view.
 */
#include "app/cli/web_picture_reader.h"

#include "app/station/indexed_picture.h"
#include "app/station/picture_format.h"
#include "app/station/picture_reader.h"

namespace orvex {

// On failure error says why and image is left untouched, since it is first written after the file
// has been read.
bool ReadWebPicture(const std::string& path, web::WebImage& image, std::string& error) {
  const std::optional<PictureFormat> format = PictureFormatOf(path);
  if (!format) {
    error = "not a picture file name";
    return false;
  }
  IndexedPicture picture;
  if (Status read = ReadPictureFile(path, *format, picture); !read) {
    error = std::move(read.text);
    return false;
  }
  image.kind = web::PixelKind::kIndexed;
  image.width = picture.pixels.width;
  image.height = picture.pixels.height();
  image.pixels.clear();
  image.pixels.reserve(image.width * image.height);
  for (std::vector<std::uint8_t>& row : picture.pixels.rows) {
    // Evens out the rows, so that pixel x of row y lies at y * width + x.
    row.resize(image.width, receiver::kBlackLevel);
    image.pixels.insert(image.pixels.end(), row.begin(), row.end());
  }
  image.palette.clear();
  for (const auto& colour : picture.palette)
    image.palette.push_back(
        {DacToByte(colour.red), DacToByte(colour.green), DacToByte(colour.blue)});
  return true;
}

}  // namespace orvex
