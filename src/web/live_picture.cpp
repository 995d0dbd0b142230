/*
 * Brings a private copy of the received rows up to date under one lock, joins them into a grey
 * image and keeps its PNG until the picture or version number moves.
 */
#include "web/live_picture.h"

#include "web/png_encoding.h"

namespace orvex::web {

Bytes LivePicture::Png() {
  const std::lock_guard lock(mutex_);
  publisher_.Update(rows_);
  if (rows_.rows.empty() || rows_.width == 0) return nullptr;
  if (png_ && encoded_picture_ == rows_.picture && encoded_version_ == rows_.version) return png_;
  WebImage image;
  image.kind = PixelKind::kGrey;
  image.width = rows_.width;
  image.height = rows_.rows.size();
  image.pixels.reserve(image.width * image.height);
  for (const std::vector<std::uint8_t>& row : rows_.rows)
    image.pixels.insert(image.pixels.end(), row.begin(), row.end());
  auto png = std::make_shared<std::string>();
  std::string error;
  // A failed encoding leaves the kept PNG and its numbers alone, so the next call tries again.
  if (!EncodePng(image, *png, error)) return nullptr;
  png_ = std::move(png);
  encoded_picture_ = rows_.picture;
  encoded_version_ = rows_.version;
  return png_;
}

}  // namespace orvex::web
