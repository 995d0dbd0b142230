// The web view of an archive, and of the reception that feeds it when there
// is one: `orvex serve` runs it alone, the unattended station beside its
// reception. It answers on threads of its own (a few workers, see
// bounded_task_queue.h); the reception only ever meets it through the
// ReceptionPublisher.
//
// Read only: GET and HEAD, anything else 405. Requests are bounded (their
// line and headers by the HTTP library, a body to 1 KB), and a client that
// stops reading or writing is dropped after a few seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "web/listen_address.h"
#include "web/reception_publisher.h"
#include "web/web_image.h"

namespace orvex::web {

struct WebServerConfig {
  std::string archive_dir;
  ListenAddress address;
  // The reception under way; null for an archive alone.
  const ReceptionPublisher* reception = nullptr;
  // The station's reader of FIG, GIF, TIF and PNG files; without one, only
  // PNG pictures are shown.
  PictureDecoder decoder;
  // Seconds since the station started; without it, since the server did.
  std::function<double()> uptime_s;
  // Bytes of converted pictures and thumbnails kept in memory.
  std::size_t cache_bytes = 32u << 20;
};

class WebServer {
 public:
  explicit WebServer(WebServerConfig config);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds the address (port 0: one the system picks) and answers from now
  // on. False with `error` set ("the archive ... is not a directory",
  // "cannot listen on 127.0.0.1:8073").
  bool Start(std::string& error);
  // The port it listens on, once started.
  int port() const;
  // Stops answering; returns when the workers have ended.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvex::web
