#include "web/web_server.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "web/bounded_task_queue.h"
#include "web/station_site.h"

namespace orvex::web {
namespace {

// A few viewers at a time: a phone and a laptop, each with the handful of
// connections a browser opens.
constexpr std::size_t kWorkers = 6;
constexpr std::size_t kWaitingConnections = 16;
constexpr time_t kReadTimeoutS = 5;
constexpr time_t kWriteTimeoutS = 5;
constexpr time_t kKeepAliveS = 1;
constexpr std::size_t kKeepAliveRequests = 100;
constexpr std::size_t kMaxBodyBytes = 1024;

// Content-Security-Policy and friends: the pages use nothing but what this
// server sends, and are not to be framed or sniffed.
httplib::Headers SafetyHeaders() {
  return {{"X-Content-Type-Options", "nosniff"},
          {"X-Frame-Options", "DENY"},
          {"Referrer-Policy", "no-referrer"},
          {"Content-Security-Policy",
           "default-src 'none'; img-src 'self'; style-src 'self'; script-src 'self'; "
           "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'"}};
}

const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "Bad request\n";
    case 404:
      return "Not found\n";
    case 405:
      return "Only GET and HEAD are answered here\n";
    case 413:
      return "Request too large\n";
    case 414:
      return "Request line too long\n";
    default:
      return "The request could not be answered\n";
  }
}

// The server's threads (the listener and the workers it starts) leave the
// signals that stop a program to the program's own threads. A write to a
// client that has gone raises SIGPIPE in the thread that wrote; blocked, it
// only makes the write fail, and the connection is dropped.
void BlockSignalsOfTheProcess() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP})
    sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

struct WebServer::Impl {
  WebServerConfig config;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::unique_ptr<StationSite> site;
  httplib::Server server;
  std::thread listener;
  std::atomic<bool> listened{false};  // the listener's loop has ended
  int port = 0;
};

WebServer::WebServer(WebServerConfig config) : impl_(std::make_unique<Impl>()) {
  impl_->config = std::move(config);
}

WebServer::~WebServer() {
  Stop();
}

int WebServer::port() const {
  return impl_->port;
}

bool WebServer::Start(std::string& error) {
  Impl& impl = *impl_;
  SiteConfig site;
  site.archive_dir = impl.config.archive_dir;
  site.reception = impl.config.reception;
  site.decoder = impl.config.decoder;
  site.cache_bytes = impl.config.cache_bytes;
  site.uptime_s = impl.config.uptime_s;
  if (!site.uptime_s) {
    const auto started = impl.started;
    site.uptime_s = [started] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
  }
  impl.site = std::make_unique<StationSite>(std::move(site));
  if (!impl.site->ready()) {
    error = "the archive \"" + impl.config.archive_dir + "\" is not a directory that can be read";
    return false;
  }
  httplib::Server& server = impl.server;
  server.new_task_queue = [] { return new BoundedTaskQueue(kWorkers, kWaitingConnections); };
  // Headers and body go out in separate writes; without this, each answer
  // would wait on the client's delayed acknowledgement.
  server.set_tcp_nodelay(true);
  server.set_read_timeout(kReadTimeoutS);
  server.set_write_timeout(kWriteTimeoutS);
  server.set_keep_alive_timeout(kKeepAliveS);
  server.set_keep_alive_max_count(kKeepAliveRequests);
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_default_headers(SafetyHeaders());
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (request.method == "GET" || request.method == "HEAD")
      return httplib::Server::HandlerResponse::Unhandled;
    response.status = 405;
    response.set_header("Allow", "GET, HEAD");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty())
      response.set_content(StatusText(response.status), "text/plain; charset=utf-8");
  });
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content(StatusText(500), "text/plain; charset=utf-8");
      });
  impl.site->Register(server);
  const ListenAddress& address = impl.config.address;
  if (address.port == 0) {
    impl.port = server.bind_to_any_port(address.host);
  } else if (server.bind_to_port(address.host, address.port)) {
    impl.port = address.port;
  } else {
    impl.port = -1;
  }
  if (impl.port <= 0) {
    impl.port = 0;
    error = "cannot listen on " + UrlOf(address);
    return false;
  }
  impl.listener = std::thread([&impl] {
    BlockSignalsOfTheProcess();
    impl.server.listen_after_bind();
    impl.listened = true;
  });
  return true;
}

void WebServer::Stop() {
  Impl& impl = *impl_;
  if (!impl.listener.joinable()) return;
  // A stop before the listener's loop has begun would not reach it; the
  // loop begins at once, so this wait is short.
  while (!impl.server.is_running() && !impl.listened)
    std::this_thread::yield();
  impl.server.stop();
  impl.listener.join();
}

}  // namespace orvex::web
