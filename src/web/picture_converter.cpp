/*
 * Serves pictures as PNG, full or shrunk, from a cache in front of a decoder. A request looks in
 * the cache, and on a miss takes the decode lock, looks again, decodes, encodes and stores the
 * result. The cache has a lock of its own, held just for lookups and bookkeeping, so hits don't
 * wait for a decode under way.
 */
#include "web/picture_converter.h"

#include "web/png_encoding.h"

namespace orvex::web {

PictureConverter::PictureConverter(PictureDecoder decoder, std::size_t cache_bytes)
    : decoder_(std::move(decoder)), cache_bytes_(cache_bytes) {}

Bytes PictureConverter::Png(const std::string& path, const FileStamp& stamp, std::string& error) {
  // The prefix keeps the full and the small PNG of one path apart in the cache.
  return Convert("png:" + path, path, stamp, false, error);
}

Bytes PictureConverter::Thumbnail(const std::string& path, const FileStamp& stamp,
                                  std::string& error) {
  return Convert("thumb:" + path, path, stamp, true, error);
}

std::size_t PictureConverter::cached_bytes() const {
  const std::lock_guard lock(cache_mutex_);
  return held_bytes_;
}

Bytes PictureConverter::Convert(const std::string& key, const std::string& path,
                                const FileStamp& stamp, bool thumbnail, std::string& error) {
  if (Bytes found = Find(key, stamp)) return found;
  const std::lock_guard decoding(decode_mutex_);
  // Another thread may have made it while this one waited.
  if (Bytes found = Find(key, stamp)) return found;
  if (!decoder_) {
    error = "no reader for this picture";
    return nullptr;
  }
  WebImage image;
  if (!decoder_(path, image, error)) return nullptr;
  if (thumbnail) image = ShrinkImage(image, kThumbnailWidth);
  auto png = std::make_shared<std::string>();
  if (!EncodePng(image, *png, error)) return nullptr;
  Keep(key, stamp, png);
  return png;
}

Bytes PictureConverter::Find(const std::string& key, const FileStamp& stamp) {
  const std::lock_guard lock(cache_mutex_);
  const auto found = cache_.find(key);
  // A changed stamp counts as a miss; Keep later replaces the stale entry.
  if (found == cache_.end() || !(found->second.stamp == stamp)) return nullptr;
  // Splicing moves the list node without invalidating the stored iterator.
  uses_.splice(uses_.begin(), uses_, found->second.use);
  return found->second.png;
}

void PictureConverter::Keep(const std::string& key, const FileStamp& stamp, Bytes png) {
  const std::lock_guard lock(cache_mutex_);
  // The old entry goes first, so its bytes aren't counted twice.
  if (const auto old = cache_.find(key); old != cache_.end()) {
    held_bytes_ -= old->second.png->size();
    uses_.erase(old->second.use);
    cache_.erase(old);
  }
  if (png->size() > cache_bytes_) return;
  uses_.push_front(key);
  held_bytes_ += png->size();
  cache_[key] = Cached{stamp, std::move(png), uses_.begin()};
  // With a limit of 100, 60 held and 50 added make 110, so the older 60 goes.
  while (held_bytes_ > cache_bytes_ && !uses_.empty()) {
    const auto last = cache_.find(uses_.back());
    held_bytes_ -= last->second.png->size();
    cache_.erase(last);
    uses_.pop_back();
  }
}

}  // namespace orvex::web
