// The picture being received as PNG: the publisher's rows copied as they
// change and encoded once for each version, however many browsers ask.
#pragma once

#include <mutex>
#include <string>

#include "web/picture_converter.h"
#include "web/reception_publisher.h"

namespace orvex::web {

class LivePicture {
 public:
  explicit LivePicture(const ReceptionPublisher& publisher) : publisher_(publisher) {}

  // Null when no rows have come yet.
  Bytes Png();

 private:
  const ReceptionPublisher& publisher_;
  std::mutex mutex_;
  LiveRows rows_;
  std::uint64_t encoded_picture_ = 0;
  std::uint64_t encoded_version_ = 0;
  Bytes png_;
};

}  // namespace orvex::web
