// orvex serve as a person starts it: its words, the line that says where
// it answers, the archive's pictures through the station's own readers,
// and its end on a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "archive/sample_archive.h"
#include "decode_process.h"
#include "program_run.h"
#include "support/picture_fixtures.h"
#include "support/scoped_env.h"
#include "web/http_exchange.h"
#include "web/png_reading.h"

namespace orvex::test {
namespace {

// A picture of every grey level in bands, with the grey ramp.
IndexedPicture Bands() {
  IndexedPicture picture;
  picture.pixels.width = 640;
  for (int y = 0; y < 80; ++y) {
    std::vector<std::uint8_t> row(640);
    // Sixteen bands of 40 pixels: x = 39 still gives level 0, x = 40 gives 1 and x = 639 gives 15.
    for (std::size_t x = 0; x < row.size(); ++x)
      row[x] = static_cast<std::uint8_t>(x / 40);
    picture.pixels.rows.push_back(row);
  }
  picture.palette = GreyRampPalette;
  return picture;
}

// orvex serve beside the test, and the port it names.
struct Server {
  // Leaves `port` at 0 when the process never prints its address line or the line has another
  // form, so a test must check `port` before it sends a request.
  explicit Server(const std::vector<std::string>& args, const std::string& home)
      : process(args, home) {
    // The slash and newline end the address line; waiting for both means the port's digits have
    // all arrived before the search reads them.
    if (!process.WaitForError("/\n")) return;
    std::smatch found;
    if (std::regex_search(process.errors(), found, std::regex(R"(at http://127\.0\.0\.1:(\d+)/)")))
      port = std::stoi(found[1]);
  }
  DecodeProcess process;
  int port = 0;
};

TEST(Serve, ShowsTheArchivesPicturesThroughTheStationsReaders) {
  test_env::TempDir dir;
  const IndexedPicture bands = Bands();
  WritePng(dir / "bands.png", bands);
  // All three files come from the same PNG, so one set of expected levels serves every format.
  for (const char* format : {"fig", "tif", "gif"})
    ASSERT_EQ(
        RunOrvex({"convert", dir / "bands.png", dir / (std::string("bands.") + format)}, dir.path())
            .exit_code,
        0);
  const std::string archive = dir / "archive";
  std::filesystem::create_directory(archive);
  const char* starts[] = {"2025-10-25T07:00:00Z", "2025-10-25T08:00:00Z", "2025-10-25T09:00:00Z"};
  const char* formats[] = {"fig", "tif", "gif"};
  // Start time and format go by the same index: 07:00 is the fig, 08:00 the tif and 09:00 the gif.
  for (int i = 0; i < 3; ++i)
    PutPicture(archive, SampleRecord(starts[i], "DWD"),
               ReadFile(dir / (std::string("bands.") + formats[i])), std::string(".") + formats[i]);
  // Port 0 lets the system pick a free port, so runs side by side don't collide; the real number
  // is read from the server's own line.
  Server server({"serve", archive, "--http", "127.0.0.1:0"}, dir.path());
  ASSERT_GT(server.port, 0) << server.process.errors();
  for (const char* stem : {"070000Z_DWD", "080000Z_DWD", "090000Z_DWD"}) {
    const HttpReply reply = Get(server.port, std::string("/pictures/2025-10-25/") + stem + ".png");
    ASSERT_EQ(reply.status, 200) << stem;
    const GreyPicture picture = ReadGreyPng(reply.body);
    ASSERT_EQ(picture.width, 640u) << stem;
    ASSERT_EQ(picture.height, 80u) << stem;
    // Samples the middle of each band, away from its edges: x = 20, 60, ... 620 give levels 0, 1,
    // ... 15.
    for (std::size_t x = 20; x < 640; x += 40) {
      const RgbEntry& colour = GreyRampPalette[x / 40];
      EXPECT_EQ(picture.At(x, 40), DacToByte(colour.red)) << stem << " at " << x;
    }
  }
  // With exceptions turned off, a body that is not JSON does not throw while being parsed.
  const auto listed = nlohmann::json::parse(Get(server.port, "/api/pictures").body, nullptr, false);
  EXPECT_EQ(listed["total"], 3);
  kill(server.process.pid(), SIGTERM);
  const int status = server.process.Wait();
  // An exit with code 0 shows that the program handled SIGTERM itself; a process killed by the
  // signal would fail WIFEXITED.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(server.process.errors().find("orvex serve: stopped by SIGTERM"), std::string::npos)
      << server.process.errors();
}

TEST(Serve, WrongWordsAndAnArchiveThatIsNotThere) {
  test_env::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  // Words that can't be understood end with 2; well-formed words naming an archive that can't be
  // read end with 1.
  const Case cases[] = {
      {{"serve"}, 2, "orvex serve: needs DIR, the archive"},
      {{"serve", "a", "b"}, 2, "orvex serve: needs DIR, the archive"},
      {{"serve", dir.path(), "--http", "8073"},
       2,
       "orvex serve: --http '8073': give ADDR:PORT, such as 127.0.0.1:8073"},
      {{"serve", dir.path(), "--port", "1"}, 2, "orvex serve: unknown option"},
      {{"serve", dir / "none", "--http", "127.0.0.1:0"},
       1,
       "orvex serve: the archive \"" + dir / "none" + "\" is not a directory that can be read"},
  };
  for (const Case& c : cases) {
    // RunOrvex waits for the program to end, so a case that serve accepted would hang here instead
    // of failing.
    const ProgramResult result = RunOrvex(c.args, dir.path());
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // rfind from position 0 can match only at the very start, so 0 means the help on standard output
  // begins with this usage line.
  EXPECT_EQ(RunOrvex({"serve", "--help"}, dir.path()).out.rfind("Usage: orvex serve DIR", 0), 0u);
}

TEST(Serve, AnAddressInUseIsAnError) {
  test_env::TempDir dir;
  // Close-on-exec keeps the spawned program from inheriting this listening socket.
  const int taken = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero from the initialiser, so bind takes any free one; getsockname below
  // tells which.
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(taken, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));
  // The socket stays open until the run is over: closed earlier, it would free the port, and serve
  // could start and not return.
  const ProgramResult result =
      RunOrvex({"serve", dir.path(), "--http", "127.0.0.1:" + port}, dir.path());
  ::close(taken);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("orvex serve: cannot listen on http://127.0.0.1:" + port + "/"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace orvex::test
