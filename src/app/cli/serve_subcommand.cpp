// orvex serve: the web view of an archive, until a signal ends it.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/cli/arguments.h"
#include "app/cli/subcommands.h"
#include "app/cli/web_picture_reader.h"
#include "web/listen_address.h"
#include "web/web_server.h"

namespace orvex {
namespace {

constexpr char kServeHelp[] =
    "Usage: orvex serve DIR [--http ADDR:PORT]\n"
    "Shows the archive DIR, as 'orvex watch' writes it, in a web browser: the\n"
    "newest picture large with its record, a gallery of the others (newest\n"
    "first, 50 a page, by day and station), and each picture at full size. A\n"
    "FIG, GIF or TIF picture is shown as PNG. Nothing in DIR is changed; only\n"
    "GET and HEAD requests are answered, and only the archive's own files\n"
    "(DIR/YYYY-MM-DD/HHMMSSZ[_LABEL].EXT, their records and latest.json).\n"
    "Ctrl+C, SIGTERM or SIGHUP ends it.\n"
    "\n"
    "Pages and API:\n"
    "  /                         the front page (?day=YYYY-MM-DD&label=TEXT&page=N)\n"
    "  /view/DAY/NAME            one picture and its record\n"
    "  /api/pictures             the pictures as JSON, newest first (same words)\n"
    "  /api/status               the archive's size and the server's uptime\n"
    "  /pictures/DAY/FILE        the archive's files; DAY/NAME.png for any picture\n"
    "\n"
    "Options:\n"
    "  --http ADDR:PORT   where to answer (127.0.0.1:8073: this machine only);\n"
    "                     0.0.0.0:8073 for every network the machine is on,\n"
    "                     [::]:8073 for IPv6; port 0 takes a free one, which the\n"
    "                     line on standard error names\n"
    "  -h, --help         show this help\n";

constexpr OptionSpec kServeOptions[] = {{"http", 0, true}, {"help", 'h', false}};

// The signals that end the server; blocked before its threads start, so
// that they all leave them to the wait below.
sigset_t StopSignals() {
  // A sigset_t has no defined content until sigemptyset has run, so that call must come before the
  // additions. Signals not added here, SIGQUIT for one, keep their usual effect on the process.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

const CommandInfo kServeCommand{"serve", "Usage: orvex serve DIR [--http ADDR:PORT]", kServeHelp};

// Checks the command line, blocks the stop signals, starts the server and then sleeps until one of
// them arrives. The requests are answered on the server's own threads, and this one only waits and
// cleans up.
int RunServe(std::span<char* const> args) {
  Arguments parsed;
  if (const Status status = ParseArguments(args, kServeOptions, false, parsed); !status)
    return UsageError(kServeCommand, status.text);
  std::string error;
  if (parsed.HasFlag("help")) return ShowHelp(kServeCommand);
  if (parsed.positional.size() != 1) return UsageError(kServeCommand, "needs DIR, the archive");
  web::WebServerConfig config;
  config.archive_dir = parsed.positional[0];
  // Without --http the address keeps the default that WebServerConfig gives it.
  if (const std::string* http = parsed.Value("http")) {
    if (!web::ParseListenAddress(*http, config.address, error))
      return UsageError(kServeCommand, "--http " + error);
  }
  config.decoder = &ReadWebPicture;

  const sigset_t signals = StopSignals();
  sigset_t previous;
  // Has to come before Start(), since a new thread inherits the signal mask of the one that starts
  // it. A signal that arrives between here and the wait stays pending, so it ends the server in
  // the regular way and not by killing the process. `previous` keeps the old mask for both ways
  // out.
  pthread_sigmask(SIG_BLOCK, &signals, &previous);
  web::WebServer server(config);
  if (!server.Start(error)) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return Failure(kServeCommand, error);
  }
  web::ListenAddress shown = config.address;
  shown.port = server.port();
  std::fprintf(stderr, "orvex serve: showing \"%s\" at %s\n", config.archive_dir.c_str(),
               web::UrlOf(shown).c_str());
  int received = 0;
  // Takes the signal without a handler, which works only because it is blocked.
  sigwait(&signals, &received);
  // Stopped before the mask is restored, so a second Ctrl+C stays pending and does not cut the
  // shutdown short.
  server.Stop();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  // sigabbrev_np gives the name without its prefix, "INT" for SIGINT, so the format supplies the
  // "SIG".
  std::fprintf(stderr, "orvex serve: stopped by SIG%s\n", sigabbrev_np(received));
  return kExitSuccess;
}

}  // namespace orvex
