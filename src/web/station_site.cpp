/*
 * Turns each path of the web view into an answer. Register ties paths to handlers; the page and
 * API handlers render a snapshot of the index, while the file and thumbnail handlers look the path
 * up in the archive and go to the converter for a PNG made from another picture or for a reduced
 * one. Bodies leave through Answer, AnswerFile or AnswerPng, each of which sets Cache-Control. The
 * routes hold a bare `this`, so the site must live as long as the server may call them.
 */
#include "web/station_site.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "archive/picture_names.h"
#include "web/api_json.h"
#include "web/gallery.h"
#include "web/page_assets.h"
#include "web/station_pages.h"

namespace orvex::web {
namespace {

constexpr char kHtml[] = "text/html; charset=utf-8";
constexpr char kJson[] = "application/json";
constexpr char kPng[] = "image/png";
// Pages, the API and the live picture change at any time; a file of the
// archive never changes under its name (latest.json aside); the assets
// change with the program.
constexpr char kNoCache[] = "no-cache";
constexpr char kArchiveFileCache[] = "max-age=86400";
// 300 s is five minutes: after the program changes, a browser may go on using the old stylesheet
// or script for that long. The archive's 86400 s is a whole day.
constexpr char kAssetCache[] = "max-age=300";
constexpr std::size_t kChunkBytes = 64 * 1024;

void Answer(httplib::Response& response, std::string body, const char* type, const char* cache) {
  response.set_header("Cache-Control", cache);
  response.set_content(std::move(body), type);
}

// Leaves the body empty on purpose: the error handler set in web_server.cpp fills an empty body
// with the plain text for the status.
void NotFound(httplib::Response& response) {
  response.status = 404;
}

// The body is JSON even when a page was asked for. As it is not empty, the server's error handler
// leaves it alone.
void BadRequest(httplib::Response& response, const std::string& message) {
  response.status = 400;
  Answer(response, ErrorJson(message), kJson, kNoCache);
}

// A parameter missing from the query arrives as an empty string, just like one given without a
// value, so ReadGalleryFilter can't tell the two apart.
bool FilterOf(const httplib::Request& request, GalleryFilter& filter, std::string& error) {
  return ReadGalleryFilter(request.get_param_value("day"), request.get_param_value("label"),
                           request.get_param_value("page"), filter, error);
}

// A file streamed from its descriptor, a chunk at a time, so that a large
// picture is not held in memory whole.
void AnswerFile(httplib::Response& response, const web::ArchiveFile& file, std::string_view name) {
  // Opened before anything is set on the response, so a failure can still become a 404. O_NOFOLLOW
  // refuses a symbolic link in the last part of the path only.
  const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return NotFound(response);
  // The provider below runs after this function has returned and is kept in a std::function, which
  // must be copyable. Sharing the descriptor lets the last copy close it, whether the transfer
  // ended or was broken off.
  const auto descriptor = std::shared_ptr<int>(new int(fd), [](int* f) {
    ::close(*f);
    delete f;
  });
  const bool latest = name == archive::kLatestName;
  response.set_header("Cache-Control", latest ? kNoCache : kArchiveFileCache);
  // The length announced is the size in the stamp, not one read from the descriptor. If the file
  // turns out shorter, pread returns 0 and the provider gives up, which ends the transfer.
  response.set_content_provider(
      static_cast<std::size_t>(file.stamp.size), std::string(ContentTypeOf(name)),
      [descriptor](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        char buffer[kChunkBytes];
        // The library calls again with the next offset until the length is reached: 200000 bytes
        // go out as three chunks of 65536 and one of 3392. pread takes the offset itself, so no
        // file position is kept between calls.
        const ssize_t got = ::pread(*descriptor, buffer, std::min(length, sizeof buffer),
                                    static_cast<off_t>(offset));
        if (got <= 0) return false;
        return sink.write(buffer, static_cast<std::size_t>(got));
      });
}

// The lambda holds its own copy of `png`, since it is called after the handler and its local
// variable are gone.
void AnswerPng(httplib::Response& response, const Bytes& png, const char* cache) {
  response.set_header("Cache-Control", cache);
  response.set_content_provider(
      png->size(), kPng, [png](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(png->data() + offset, length);
      });
}

}  // namespace

// Members are built in the order the header declares them. config_ must stay first, because the
// others read from it and the parameter has already been moved from.
StationSite::StationSite(SiteConfig config)
    : config_(std::move(config)),
      index_(config_.archive_dir),
      files_(config_.archive_dir),
      converter_(config_.decoder, config_.cache_bytes) {
  // Without a reception live_ stays null, and Live answers 404. The publisher is only borrowed, so
  // it must outlive the site.
  if (config_.reception) live_ = std::make_unique<LivePicture>(*config_.reception);
}

std::optional<ReceptionStatus> StationSite::Reception() const {
  if (!config_.reception) return std::nullopt;
  return config_.reception->Status();
}

void StationSite::Register(httplib::Server& server) {
  using httplib::Request;
  using httplib::Response;
  server.Get("/", [this](const Request& q, Response& r) { FrontPage(q, r); });
  // Exactly two segments: "/view/a/b" gives "a/b" in matches[1], while "/view/a" and "/view/a/b/c"
  // match no route.
  server.Get(R"(/view/([^/]+/[^/]+))",
             [this](const Request& q, Response& r) { PicturePage(q, r); });
  server.Get("/api/pictures", [this](const Request& q, Response& r) { Pictures(q, r); });
  server.Get("/api/status", [this](const Request& q, Response& r) { Status(q, r); });
  server.Get(R"(/pictures/(.+))", [this](const Request& q, Response& r) { ArchiveFile(q, r); });
  server.Get(R"(/thumbs/(.+))", [this](const Request& q, Response& r) { Thumbnail(q, r); });
  server.Get("/live.png", [this](const Request& q, Response& r) { Live(q, r); });
  server.Get("/static/station.css", [](const Request&, Response& r) {
    Answer(r, std::string(kStationCss), "text/css; charset=utf-8", kAssetCache);
  });
  server.Get("/static/station.js", [](const Request&, Response& r) {
    Answer(r, std::string(kStationJs), "text/javascript; charset=utf-8", kAssetCache);
  });
}

void StationSite::FrontPage(const httplib::Request& request, httplib::Response& response) {
  GalleryFilter filter;
  std::string error;
  if (!FilterOf(request, filter, error)) return BadRequest(response, error);
  const auto snapshot = index_.Current();
  Answer(response, web::FrontPage(*snapshot, filter, Reception()), kHtml, kNoCache);
}

void StationSite::PicturePage(const httplib::Request& request, httplib::Response& response) {
  const std::string wanted = request.matches[1];
  const auto snapshot = index_.Current();
  // The wanted text is only compared with the entries of the index and is never used as a path.
  // `found` points into the snapshot, which therefore has to be held until the page is built.
  const auto found = std::find_if(snapshot->entries.begin(), snapshot->entries.end(),
                                  [&wanted](const archive::ArchiveEntry& entry) {
                                    return entry.day + "/" + entry.stem == wanted;
                                  });
  if (found == snapshot->entries.end()) return NotFound(response);
  Answer(response, web::PicturePage(*found), kHtml, kNoCache);
}

void StationSite::Pictures(const httplib::Request& request, httplib::Response& response) {
  GalleryFilter filter;
  std::string error;
  if (!FilterOf(request, filter, error)) return BadRequest(response, error);
  const auto snapshot = index_.Current();
  Answer(response, PicturesJson(SelectPictures(*snapshot, filter)), kJson, kNoCache);
}

void StationSite::Status(const httplib::Request&, httplib::Response& response) {
  const auto snapshot = index_.Current();
  const double uptime = config_.uptime_s ? config_.uptime_s() : 0;
  Answer(response, StatusJson(*snapshot, Reception(), uptime), kJson, kNoCache);
}

void StationSite::ArchiveFile(const httplib::Request& request, httplib::Response& response) {
  const std::string relative = request.matches[1];
  web::ArchiveFile file;
  // A file present under the asked name is sent as it is; only when there is none does the request
  // fall to a picture to convert.
  if (files_.Find(relative, file)) return AnswerFile(response, file, relative);
  if (!files_.FindPictureToConvert(relative, file)) return NotFound(response);
  std::string error;
  const Bytes png = converter_.Png(file.path, file.stamp, error);
  // A null picture means the conversion failed, and `error` then becomes the body of the 500.
  if (!png) {
    response.status = 500;
    return Answer(response, ErrorJson(error), kJson, kNoCache);
  }
  AnswerPng(response, png, kArchiveFileCache);
}

void StationSite::Thumbnail(const httplib::Request& request, httplib::Response& response) {
  const std::string relative = request.matches[1];
  const std::size_t slash = relative.find('/');
  // The check for npos must come first: npos + 1 wraps to 0, and the whole name would be tested
  // instead. A name directly under the root, without a slash, gets no thumbnail.
  if (slash == std::string::npos || !archive::IsPictureName(relative.substr(slash + 1)))
    return NotFound(response);
  web::ArchiveFile file;
  // Whichever lookup succeeds fills `file`. Unlike in ArchiveFile, both results go through the
  // converter, as a file found as it stands still needs its thumbnail made.
  if (!files_.Find(relative, file) && !files_.FindPictureToConvert(relative, file))
    return NotFound(response);
  std::string error;
  const Bytes png = converter_.Thumbnail(file.path, file.stamp, error);
  if (!png) {
    response.status = 500;
    return Answer(response, ErrorJson(error), kJson, kNoCache);
  }
  AnswerPng(response, png, kArchiveFileCache);
}

void StationSite::Live(const httplib::Request&, httplib::Response& response) {
  // Null either without a reception or when the live picture has nothing to give; both end as a
  // 404.
  const Bytes png = live_ ? live_->Png() : nullptr;
  if (!png) return NotFound(response);
  AnswerPng(response, png, kNoCache);
}

}  // namespace orvex::web
