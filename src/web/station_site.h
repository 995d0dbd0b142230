// What the web view answers at each path: the pages, the API, the archive's
// files and the picture being received. The server (web_server.h) owns the
// HTTP side; this is the content.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "web/archive_files.h"
#include "web/archive_index.h"
#include "web/live_picture.h"
#include "web/picture_converter.h"
#include "web/reception_publisher.h"

namespace orvex::web {

struct SiteConfig {
  std::string archive_dir;
  const ReceptionPublisher* reception = nullptr;
  PictureDecoder decoder;
  std::function<double()> uptime_s;
  std::size_t cache_bytes = 0;
};

class StationSite {
 public:
  explicit StationSite(SiteConfig config);

  // False when the archive is not there.
  bool ready() const { return !files_.root().empty(); }

  void Register(httplib::Server& server);

 private:
  std::optional<ReceptionStatus> Reception() const;

  void FrontPage(const httplib::Request& request, httplib::Response& response);
  void PicturePage(const httplib::Request& request, httplib::Response& response);
  void Pictures(const httplib::Request& request, httplib::Response& response);
  void Status(const httplib::Request& request, httplib::Response& response);
  void ArchiveFile(const httplib::Request& request, httplib::Response& response);
  void Thumbnail(const httplib::Request& request, httplib::Response& response);
  void Live(const httplib::Request& request, httplib::Response& response);

  SiteConfig config_;
  ArchiveIndex index_;
  ArchiveFiles files_;
  PictureConverter converter_;
  std::unique_ptr<LivePicture> live_;
};

}  // namespace orvex::web
