/*
 * Runs a WebServer on a free local port over a temporary archive and checks its answers to HTTP
 * requests sent by the test itself. A test puts pictures with Put, calls Start once, and then
 * reads replies through GetJson, Get, Request or Exchange; pictures put after Start check that a
 * running server notices changes. FakeDecode takes the place of the picture readers, so the stored
 * files are short texts and a test can foretell sizes and grey levels. The fixture counts its
 * calls in decodes, which shows whether a converted picture was kept.
 */
#include "web/web_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "archive/sample_archive.h"
#include "support/scoped_env.h"
#include "web/http_exchange.h"
#include "web/png_reading.h"

namespace orvex::web {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The station's readers stand aside: a picture file here holds "W H LEVEL",
// read as a W x H picture of one grey level in a 16-colour palette;
// "damaged" cannot be read.
bool FakeDecode(const std::string& path, WebImage& image, std::string& error) {
  const std::string text = test::ReadFile(path);
  unsigned width = 0, height = 0, level = 0;
  // All three numbers must be read; the text "damaged" gives none. The error text set here comes
  // back in the server's 500 answer, as the last test checks.
  if (std::sscanf(text.c_str(), "%u %u %u", &width, &height, &level) != 3) {
    error = "damaged picture";
    return false;
  }
  image.kind = PixelKind::kIndexed;
  image.width = width;
  image.height = height;
  // A pixel is an index into the palette below, so level must stay under 16. width is widened
  // first, so the product is not taken in unsigned int.
  image.pixels.assign(std::size_t{width} * height, static_cast<std::uint8_t>(level));
  image.palette.clear();
  for (int i = 0; i < 16; ++i) {
    // Spreads 16 levels over 0 to 255: 15 gives 255, and 9 gives 153.
    const auto grey = static_cast<std::uint8_t>(i * 17);
    image.palette.push_back({grey, grey, grey});
  }
  return true;
}

class WebServerTest : public ::testing::Test {
 protected:
  void Start(const ReceptionPublisher* reception = nullptr) {
    WebServerConfig config;
    config.archive_dir = archive.path();
    config.address.port = 0;
    config.reception = reception;
    config.decoder = [this](const std::string& path, WebImage& image, std::string& error) {
      ++decodes;
      return FakeDecode(path, image, error);
    };
    config.uptime_s = [] { return 42.5; };
    server = std::make_unique<WebServer>(config);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    port = server->port();
    ASSERT_GT(port, 0);
  }

  // The default bytes are nine characters long, and the HEAD test counts on that for its
  // content-length.
  archive::Placement Put(const std::string& start, const std::string& label,
                         const std::string& bytes = "640 400 3",
                         const std::string& extension = ".png") {
    return test::PutPicture(archive.path(), test::SampleRecord(start, label), bytes, extension);
  }

  json GetJson(const std::string& target) {
    const test::HttpReply reply = test::Get(port, target);
    EXPECT_EQ(reply.status, 200) << target;
    EXPECT_EQ(reply.Header("content-type"), "application/json") << target;
    return json::parse(reply.body, nullptr, false);
  }

  // Declared before server, so it is destroyed after it and the directory outlives the server that
  // reads it.
  test_env::TempDir archive;
  std::unique_ptr<WebServer> server;
  int port = 0;
  // Atomic because the decoder runs while the test's own thread waits for the reply.
  std::atomic<int> decodes{0};
};

std::vector<std::string> Files(const json& answer) {
  std::vector<std::string> files;
  for (const json& picture : answer["pictures"])
    files.push_back(picture["file"]);
  return files;
}

TEST_F(WebServerTest, ListsThePicturesNewestFirstWithTheirRecords) {
  Put("2025-10-25T07:48:04Z", "DWD");
  Put("2025-10-25T09:12:30Z", "DWD", "640 300 9", ".fig");
  Start();
  const json answer = GetJson("/api/pictures");
  EXPECT_EQ(Files(answer),
            (std::vector<std::string>{"2025-10-25/091230Z_DWD.fig", "2025-10-25/074804Z_DWD.png"}));
  EXPECT_EQ(answer["total"], 2);
  EXPECT_EQ(answer["pages"], 1);
  const json& newest = answer["pictures"][0];
  EXPECT_EQ(newest["start"], "2025-10-25T09:12:30Z");
  EXPECT_EQ(newest["end"], "2025-10-25T09:22:30Z");
  EXPECT_EQ(newest["lpm"], 120);
  EXPECT_EQ(newest["ioc"], 576);
  EXPECT_EQ(newest["stop"], "stop tone");
  EXPECT_EQ(newest["label"], "DWD");
  EXPECT_DOUBLE_EQ(newest["quality"].get<double>(), 0.9);
  EXPECT_EQ(newest["png"], "/pictures/2025-10-25/091230Z_DWD.png");
  EXPECT_EQ(newest["record"], "2025-10-25/091230Z_DWD.json");
  EXPECT_EQ(newest["view"], "/view/2025-10-25/091230Z_DWD");
}

TEST_F(WebServerTest, PagesAndFiltersTheList) {
  for (int i = 0; i < 60; ++i) {
    char start[32];
    // One picture an hour from the 20th: i = 59 is 2 days and 11 hours on, the 22nd at 11:00.
    // Every third one, starting with i = 0, is NMF.
    std::snprintf(start, sizeof start, "2025-10-%02dT%02d:00:00Z", 20 + i / 24, i % 24);
    Put(start, i % 3 == 0 ? "NMF" : "DWD");
  }
  Start();
  const json first = GetJson("/api/pictures");
  EXPECT_EQ(first["pages"], 2);
  EXPECT_EQ(first["total"], 60);
  EXPECT_EQ(first["pictures"].size(), 50u);
  EXPECT_EQ(first["pictures"][0]["file"], "2025-10-22/110000Z_DWD.png");
  const json second = GetJson("/api/pictures?page=2");
  EXPECT_EQ(second["pictures"].size(), 10u);
  EXPECT_EQ(second["pictures"][9]["file"], "2025-10-20/000000Z_NMF.png");
  // A page past the end is a valid question with an empty answer, while page 0 below is refused
  // with 400.
  EXPECT_EQ(GetJson("/api/pictures?page=3")["pictures"].size(), 0u);
  const json day = GetJson("/api/pictures?day=2025-10-21");
  EXPECT_EQ(day["total"], 24);
  const json label = GetJson("/api/pictures?label=NMF&day=2025-10-21");
  // The 21st holds i = 24 to 47, and 8 of these are multiples of 3, from 24 to 45.
  EXPECT_EQ(label["total"], 8);
  for (const json& picture : label["pictures"])
    EXPECT_EQ(picture["label"], "NMF");
  // The last address is the front page: its query is checked too, and its error is JSON as well.
  for (const char* bad : {"/api/pictures?page=0", "/api/pictures?page=x",
                          "/api/pictures?day=yesterday", "/?day=2025-10-2"}) {
    const test::HttpReply reply = test::Get(port, bad);
    EXPECT_EQ(reply.status, 400) << bad;
    EXPECT_TRUE(json::parse(reply.body, nullptr, false).contains("error")) << bad;
  }
}

TEST_F(WebServerTest, SeesPicturesAddedWhileItRuns) {
  Start();
  EXPECT_EQ(GetJson("/api/pictures")["total"], 0);
  Put("2025-10-25T07:48:04Z", "DWD");
  EXPECT_EQ(Files(GetJson("/api/pictures")),
            (std::vector<std::string>{"2025-10-25/074804Z_DWD.png"}));
  Put("2025-10-26T07:48:04Z", "DWD");
  // The archive holds one picture before and after, so a server that compared only the number of
  // pictures would miss the change.
  fs::remove_all(archive / "2025-10-25");
  EXPECT_EQ(Files(GetJson("/api/pictures")),
            (std::vector<std::string>{"2025-10-26/074804Z_DWD.png"}));
}

TEST_F(WebServerTest, StatusOfAnArchiveAlone) {
  Put("2025-10-25T07:48:04Z", "DWD");
  test::WriteFile(archive / "2025-10-25/080000Z.json", "{damaged");
  Start();
  const json status = GetJson("/api/status");
  EXPECT_EQ(status["live"], false);
  EXPECT_TRUE(status["state"].is_null());
  EXPECT_EQ(status["last_saved"], "2025-10-25/074804Z_DWD.png");
  EXPECT_EQ(status["newest"], "2025-10-25/074804Z_DWD");
  EXPECT_DOUBLE_EQ(status["uptime_s"].get<double>(), 42.5);
  EXPECT_EQ(status["archive"]["pictures"], 1);
  EXPECT_EQ(status["archive"]["unreadable"], 1);
  // The damaged record counts as unreadable, and its size is left out of the sum.
  EXPECT_EQ(status["archive"]["bytes"], fs::file_size(archive / "2025-10-25/074804Z_DWD.png") +
                                            fs::file_size(archive / "2025-10-25/074804Z_DWD.json"));
  EXPECT_EQ(test::Get(port, "/live.png").status, 404);
}

TEST_F(WebServerTest, AnswersOnlyGetAndHead) {
  Put("2025-10-25T07:48:04Z", "DWD");
  Start();
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "CONNECT"}) {
    const test::HttpReply reply = test::Request(port, method, "/api/pictures");
    EXPECT_EQ(reply.status, 405) << method;
    EXPECT_EQ(reply.Header("allow"), "GET, HEAD") << method;
  }
  const test::HttpReply head = test::Request(port, "HEAD", "/pictures/2025-10-25/074804Z_DWD.png");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.Header("content-type"), "image/png");
  EXPECT_EQ(head.Header("content-length"), "9");
  EXPECT_EQ(head.body, "");
  const test::HttpReply get = test::Get(port, "/pictures/2025-10-25/074804Z_DWD.png");
  // A stored .png is handed out as it is, with no decoding: these bytes are no real PNG.
  EXPECT_EQ(get.body, "640 400 3");
  EXPECT_EQ(get.Header("x-content-type-options"), "nosniff");
}

TEST_F(WebServerTest, HandsOutNothingButTheArchivesFiles) {
  Put("2025-10-25T07:48:04Z", "DWD");
  test::WriteFile(archive / "2025-10-25/notes.txt", "private");
  test::WriteFile(archive / "secret.json", "private");
  test_env::TempDir outside;
  test::WriteFile(outside / "074804Z.png", "private");
  fs::create_directories(outside / "2025-10-24");
  test::WriteFile(outside / "2025-10-24/074804Z.png", "private");
  // Both links carry well-formed day and picture names, so the name alone does not give them away;
  // where the link leads must decide.
  fs::create_symlink(outside / "074804Z.png", archive / "2025-10-25/080000Z.png");
  fs::create_symlink(outside / "2025-10-24", archive / "2025-10-24");
  fs::create_symlink("074804Z_DWD.png", archive / "2025-10-25/090000Z.png");  // inside: fine
  Start();
  // Covers paths that climb out, plain and percent-encoded, encoded zero bytes, directories, files
  // that are not pictures or records, and links that lead outside.
  const char* refused[] = {
      "/../../etc/passwd",
      "/%2e%2e/%2e%2e/etc/passwd",
      "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
      "/pictures/../../../etc/passwd",
      "/pictures/..%2f..%2f..%2fetc%2fpasswd",
      "/pictures/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
      "/pictures/2025-10-25/..%2f..%2f..%2fetc%2fpasswd",
      "/pictures/2025-10-25%2f074804Z_DWD.png%00.txt",
      "/pictures/2025-10-25/074804Z_DWD.png%00",
      "/pictures/2025-10-25/notes.txt",
      "/pictures/secret.json",
      "/pictures/2025-10-25/",
      "/pictures/2025-10-25",
      "/pictures/",
      "/pictures/2025-10-25/080000Z.png",
      "/pictures/2025-10-24/074804Z.png",
      "/thumbs/2025-10-24/074804Z.png",
      "/thumbs/2025-10-25/074804Z_DWD.json",
      "/view/2025-10-24/074804Z",
      "/view/..%2f..%2fetc/passwd",
      "/2025-10-25/074804Z_DWD.png",
      "/etc/passwd",
  };
  for (const char* target : refused) {
    const test::HttpReply reply = test::Get(port, target);
    EXPECT_EQ(reply.status, 404) << target;
    EXPECT_EQ(reply.body.find("private"), std::string::npos) << target;
    EXPECT_EQ(reply.body.find("root:"), std::string::npos) << target;
  }
  EXPECT_EQ(test::Get(port, "/pictures/2025-10-25/074804Z_DWD.png").status, 200);
  // An encoded slash in a valid path is accepted, so it is not that encoding which gets the paths
  // above refused.
  EXPECT_EQ(test::Get(port, "/pictures/2025-10-25%2F074804Z_DWD.png").status, 200);
  EXPECT_EQ(test::Get(port, "/pictures/2025-10-25/090000Z.png").body, "640 400 3");
  EXPECT_EQ(test::Get(port, "/pictures/latest.json").status, 200);
}

TEST_F(WebServerTest, BoundsWhatARequestMaySend) {
  Start();
  const test::HttpReply long_line =
      test::Get(port, "/api/pictures?label=" + std::string(10000, 'a'));
  EXPECT_EQ(long_line.status, 414);
  const test::HttpReply big_header =
      test::Exchange(port, "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(10000, 'a') +
                               "\r\nConnection: close\r\n\r\n");
  EXPECT_GE(big_header.status, 400);
  // A body is never waited for, nor read: the answer comes at once.
  for (const char* method : {"POST", "PUT", "GET"}) {
    // Announces 100000 bytes and sends none, so a server that waited for the body would hold the
    // test up here.
    const test::HttpReply body =
        test::Exchange(port, std::string(method) +
                                 " /api/status HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n"
                                 "Connection: close\r\n\r\n");
    EXPECT_EQ(body.status, std::string(method) == "GET" ? 200 : 405) << method;
  }
  // An unknown method, with no Host header either, gets 400; the known methods that are not served
  // get 405.
  const test::HttpReply nonsense = test::Exchange(port, "BREW /pot HTTP/1.1\r\n\r\n");
  EXPECT_EQ(nonsense.status, 400);
}

TEST_F(WebServerTest, ShowsEveryPictureAsPngConvertedOnce) {
  Put("2025-10-25T07:48:04Z", "DWD", "640 300 9", ".fig");
  Put("2025-10-25T08:00:00Z", "DWD", "damaged", ".tif");
  Start();
  const test::HttpReply first = test::Get(port, "/pictures/2025-10-25/074804Z_DWD.png");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.Header("content-type"), "image/png");
  const test::GreyPicture picture = test::ReadGreyPng(first.body);
  EXPECT_EQ(picture.width, 640u);
  EXPECT_EQ(picture.height, 300u);
  EXPECT_EQ(picture.At(100, 100), 9 * 17);
  EXPECT_EQ(test::Get(port, "/pictures/2025-10-25/074804Z_DWD.png").body, first.body);
  // Two requests, one decoding: the converted PNG was kept. The count is taken before the
  // thumbnail is asked for, so it says nothing about that one.
  EXPECT_EQ(decodes, 1);
  // The FIG itself is there too, as it is.
  EXPECT_EQ(test::Get(port, "/pictures/2025-10-25/074804Z_DWD.fig").body, "640 300 9");
  const test::GreyPicture thumbnail =
      test::ReadGreyPng(test::Get(port, "/thumbs/2025-10-25/074804Z_DWD.png").body);
  EXPECT_EQ(thumbnail.width, 240u);
  // The width goes from 640 to 240, a factor of 3/8; 300 * 3/8 is 112.5, and the height comes out
  // as 112.
  EXPECT_EQ(thumbnail.height, 112u);
  const test::HttpReply damaged = test::Get(port, "/pictures/2025-10-25/080000Z_DWD.png");
  // The picture exists but cannot be converted, hence 500 and not 404, with the decoder's own
  // text.
  EXPECT_EQ(damaged.status, 500);
  EXPECT_EQ(json::parse(damaged.body)["error"], "damaged picture");
}

}  // namespace
}  // namespace orvex::web
