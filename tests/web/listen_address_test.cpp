/*
 * Runs ParseListenAddress over two tables: texts it takes, with the host, port and URL each must
 * give, and texts it refuses with an error. A fresh address and error per text keep one case from
 * leaking into the next.
 */
#include "web/listen_address.h"

#include <gtest/gtest.h>

namespace orvex::web {
namespace {

TEST(ListenAddressTest, ReadsTheAddressesItCanListenOn) {
  struct Case {
    const char* text;
    const char* host;
    int port;
    const char* url;
  };
  // Brackets belong to the text and the URL, not to the host: "[::1]:8073" gives host "::1", and
  // UrlOf puts them back.
  const Case cases[] = {
      {"127.0.0.1:8073", "127.0.0.1", 8073, "http://127.0.0.1:8073/"},
      {"0.0.0.0:80", "0.0.0.0", 80, "http://0.0.0.0:80/"},
      {"localhost:0", "localhost", 0, "http://localhost:0/"},
      {"[::1]:8073", "::1", 8073, "http://[::1]:8073/"},
      {"[::]:65535", "::", 65535, "http://[::]:65535/"},
  };
  for (const Case& c : cases) {
    ListenAddress address;
    std::string error;
    ASSERT_TRUE(ParseListenAddress(c.text, address, error)) << c.text << ": " << error;
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(UrlOf(address), c.url);
  }
  EXPECT_EQ(UrlOf(ListenAddress{}), "http://127.0.0.1:8073/");
}

TEST(ListenAddressTest, RefusesWhatIsNoAddress) {
  const char* refused[] = {"8073",           "127.0.0.1",      "127.0.0.1:",   "127.0.0.1:65536",
                           "127.0.0.1:-1",   "127.0.0.1:80x",  "::1:8073",     "[::1:8073",
                           "[127.0.0.1]:80", "example.org:80", "300.0.0.1:80", ":8073"};
  for (const char* text : refused) {
    ListenAddress address;
    std::string error;
    EXPECT_FALSE(ParseListenAddress(text, address, error)) << text;
    EXPECT_NE(error.find(std::string("'") + text + "'"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace orvex::web
