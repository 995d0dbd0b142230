// The web view of a reception under way, fed by a fake reception: what the
// unattended station will publish, line by line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "support/scoped_env.h"
#include "web/http_exchange.h"
#include "web/png_reading.h"
#include "web/reception_publisher.h"
#include "web/web_server.h"

namespace orvex::web {
namespace {

using nlohmann::json;

constexpr std::size_t kWidth = 640;

// A row of the fake reception: dark on the left half from row 50 on.
std::vector<std::uint8_t> Row(std::size_t row) {
  std::vector<std::uint8_t> pixels(kWidth, 230);
  if (row >= 50) std::fill(pixels.begin(), pixels.begin() + kWidth / 2, 20);
  return pixels;
}

class LiveReceptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WebServerConfig config;
    config.archive_dir = archive.path();
    config.address.port = 0;
    config.reception = &reception;
    config.uptime_s = [] { return 7.0; };
    server = std::make_unique<WebServer>(config);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    port = server->port();
  }

  json Status() {
    const test::HttpReply reply = test::Get(port, "/api/status");
    EXPECT_EQ(reply.status, 200);
    return json::parse(reply.body, nullptr, false);
  }

  // The rows of a picture as the reception puts them, each line a row.
  void Receive(std::size_t from, std::size_t to) {
    for (std::size_t row = from; row < to; ++row) {
      reception.PutRow(row, Row(row));
      reception.SetLine(static_cast<int>(row + 1));
    }
  }

  test_env::TempDir archive;
  ReceptionPublisher reception;
  std::unique_ptr<WebServer> server;
  int port = 0;
};

TEST_F(LiveReceptionTest, StatusFollowsTheReceptionFromWaitingToSaved) {
  json status = Status();
  EXPECT_EQ(status["live"], true);
  EXPECT_EQ(status["state"], "waiting");
  EXPECT_EQ(status["text"], "Waiting for a transmission");
  EXPECT_TRUE(status["last_saved"].is_null());
  reception.SetState(ReceptionState::kStartTone);
  EXPECT_EQ(Status()["state"], "start tone");
  reception.SetState(ReceptionState::kPhasing);
  EXPECT_EQ(Status()["state"], "phasing");
  reception.BeginPicture(kWidth, "DWD");
  Receive(0, 120);
  status = Status();
  EXPECT_EQ(status["state"], "receiving");
  EXPECT_EQ(status["line"], 120);
  EXPECT_EQ(status["rows"], 120);
  EXPECT_EQ(status["text"], "Receiving line 120");
  Receive(120, 300);
  EXPECT_EQ(Status()["line"], 300);
  reception.Saved("2025-10-25/074804Z_DWD.png");
  status = Status();
  EXPECT_EQ(status["state"], "saved");
  EXPECT_EQ(status["last_saved"], "2025-10-25/074804Z_DWD.png");
  EXPECT_EQ(status["text"], "Saved 2025-10-25/074804Z_DWD.png");
  EXPECT_DOUBLE_EQ(status["uptime_s"].get<double>(), 7.0);
}

TEST_F(LiveReceptionTest, ThePictureGrowsWithTheRowsReceived) {
  EXPECT_EQ(test::Get(port, "/live.png").status, 404);
  reception.BeginPicture(kWidth, "DWD");
  Receive(0, 40);
  test::GreyPicture picture = test::ReadGreyPng(test::Get(port, "/live.png").body);
  EXPECT_EQ(picture.width, kWidth);
  EXPECT_EQ(picture.height, 40u);
  Receive(40, 100);
  // A row blended again (as the capture averages a line into the row before).
  reception.PutRow(99, std::vector<std::uint8_t>(kWidth, 0));
  picture = test::ReadGreyPng(test::Get(port, "/live.png").body);
  EXPECT_EQ(picture.height, 100u);
  EXPECT_EQ(picture.At(10, 10), 230);
  EXPECT_EQ(picture.At(10, 60), 20);
  EXPECT_EQ(picture.At(600, 60), 230);
  EXPECT_EQ(picture.At(600, 99), 0);
  // The next picture starts afresh.
  reception.BeginPicture(320, "NMF");
  Receive(0, 5);
  picture = test::ReadGreyPng(test::Get(port, "/live.png").body);
  EXPECT_EQ(picture.width, 320u);
  EXPECT_EQ(picture.height, 5u);
}

TEST_F(LiveReceptionTest, TheFrontPageShowsTheReceptionUnderWay) {
  reception.BeginPicture(kWidth, "DWD");
  Receive(0, 37);
  const test::HttpReply page = test::Get(port, "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<section id=\"live\""), std::string::npos);
  EXPECT_NE(page.body.find("Receiving line 37"), std::string::npos);
  EXPECT_NE(page.body.find("src=\"/live.png?v="), std::string::npos);
  EXPECT_NE(page.body.find("No pictures in the archive yet."), std::string::npos);
}

TEST_F(LiveReceptionTest, AClientThatStopsReadingNeverHoldsTheReceptionUp) {
  // A picture of noise whose PNG is larger than what the sockets between
  // here and a client that reads nothing can hold, so that the server's
  // workers stand in their writes.
  constexpr std::size_t kNoiseWidth = 8192;
  constexpr std::size_t kRows = 1100;
  std::mt19937 noise(7);
  reception.BeginPicture(kNoiseWidth, "noise");
  std::vector<std::uint8_t> row(kNoiseWidth);
  for (std::size_t y = 0; y < kRows; ++y) {
    for (std::uint8_t& pixel : row)
      pixel = static_cast<std::uint8_t>(noise());
    reception.PutRow(y, row);
  }
  constexpr int kStalledClients = 10;
  std::vector<int> stalled;
  for (int i = 0; i < kStalledClients; ++i) {
    const int fd = test::ConnectTo(port);
    ASSERT_GE(fd, 0);
    test::SendAll(fd, "GET /live.png HTTP/1.1\r\nHost: x\r\n\r\n");
    stalled.push_back(fd);
  }
  // The reception goes on, row after row, and the state is seen at once.
  for (std::size_t y = kRows; y < kRows + 500; ++y) {
    reception.PutRow(y, row);
    reception.SetLine(static_cast<int>(y + 1));
  }
  EXPECT_EQ(reception.Status().line, static_cast<int>(kRows + 500));
  EXPECT_EQ(reception.Status().rows, kRows + 500);
  // The clients vanish; the server answers the next one.
  for (const int fd : stalled)
    ::close(fd);
  EXPECT_EQ(Status()["line"], static_cast<int>(kRows + 500));
}

}  // namespace
}  // namespace orvex::web
