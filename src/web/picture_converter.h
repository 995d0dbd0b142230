// The pictures of the archive as PNG for the browser: a FIG, GIF or TIF
// converted, and the small copy of every picture that the gallery shows.
// Decoding goes through the station's own readers, one picture at a time
// (the lock below serialises them, whichever server thread asks), and every
// result is kept, keyed by the file's name, size and time, in a cache of
// bounded size that forgets the least recently used first.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "web/web_image.h"

namespace orvex::web {

// Which version of a file: what its status says.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

using Bytes = std::shared_ptr<const std::string>;

class PictureConverter {
 public:
  static constexpr std::size_t kThumbnailWidth = 240;

  PictureConverter(PictureDecoder decoder, std::size_t cache_bytes);

  // The picture at `path` (of version `stamp`) as PNG; null with `error`
  // set when it cannot be read.
  Bytes Png(const std::string& path, const FileStamp& stamp, std::string& error);
  // Its small copy, at most kThumbnailWidth pixels wide.
  Bytes Thumbnail(const std::string& path, const FileStamp& stamp, std::string& error);

  std::size_t cached_bytes() const;

 private:
  struct Cached {
    FileStamp stamp;
    Bytes png;
    std::list<std::string>::iterator use;
  };

  Bytes Convert(const std::string& key, const std::string& path, const FileStamp& stamp,
                bool thumbnail, std::string& error);
  Bytes Find(const std::string& key, const FileStamp& stamp);
  void Keep(const std::string& key, const FileStamp& stamp, Bytes png);

  PictureDecoder decoder_;
  std::size_t cache_bytes_;
  std::mutex decode_mutex_;  // one decode at a time
  mutable std::mutex cache_mutex_;
  std::unordered_map<std::string, Cached> cache_;
  std::list<std::string> uses_;  // most recent first
  std::size_t held_bytes_ = 0;
};

}  // namespace orvex::web
