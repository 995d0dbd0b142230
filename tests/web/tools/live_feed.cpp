// A fake reception behind the web view, driven line by line from standard
// input, for the browser test: it shows what the unattended station will
// publish while it receives. Serves DIR on 127.0.0.1 at a free port, which
// it names on standard output ("port N"), then takes one command a line and
// answers "ok" once it is published:
//   waiting | start tone | phasing     the state
//   begin WIDTH LABEL                  a picture begins
//   rows N                             N more rows (squares of black and white)
//   saved DAY/PICTURE                  the picture was saved
// The end of standard input ends it.
#include <iostream>
#include <sstream>
#include <string>

#include "web/reception_publisher.h"
#include "web/web_server.h"

namespace {

using orvex::web::ReceptionPublisher;
using orvex::web::ReceptionState;

constexpr std::size_t kSquare = 40;
constexpr std::uint8_t kDark = 20;
constexpr std::uint8_t kLight = 230;

std::vector<std::uint8_t> SquaresRow(std::size_t width, std::size_t row) {
  std::vector<std::uint8_t> pixels(width);
  for (std::size_t x = 0; x < width; ++x)
    pixels[x] = ((x / kSquare + row / kSquare) % 2) ? kDark : kLight;
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: live_feed DIR\n";
    return 2;
  }
  ReceptionPublisher reception;
  orvex::web::WebServerConfig config;
  config.archive_dir = argv[1];
  config.address.port = 0;
  config.reception = &reception;
  orvex::web::WebServer server(config);
  std::string error;
  if (!server.Start(error)) {
    std::cerr << "live_feed: " << error << "\n";
    return 1;
  }
  std::cout << "port " << server.port() << std::endl;
  std::size_t width = 0;
  std::size_t rows = 0;
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (line == "waiting") {
      reception.SetState(ReceptionState::kWaiting);
    } else if (line == "start tone") {
      reception.SetState(ReceptionState::kStartTone);
    } else if (line == "phasing") {
      reception.SetState(ReceptionState::kPhasing);
    } else if (command == "begin") {
      std::string label;
      words >> width >> label;
      rows = 0;
      reception.BeginPicture(width, label);
    } else if (command == "rows") {
      std::size_t count = 0;
      words >> count;
      for (std::size_t i = 0; i < count; ++i, ++rows) {
        reception.PutRow(rows, SquaresRow(width, rows));
        reception.SetLine(static_cast<int>(rows + 1));
      }
    } else if (command == "saved") {
      std::string path;
      words >> path;
      reception.Saved(path);
    } else {
      std::cout << "unknown: " << line << std::endl;
      continue;
    }
    std::cout << "ok" << std::endl;
  }
  server.Stop();
  return 0;
}
