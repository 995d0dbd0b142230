// Where the web view listens: ADDR:PORT, an IPv4 address, an IPv6 address
// in brackets ([::1]:8073) or "localhost". Loopback unless another address
// is given, so an archive is not shown to the network by default.
#pragma once

#include <string>
#include <string_view>

namespace orvex::web {

struct ListenAddress {
  std::string host = "127.0.0.1";  // without brackets
  int port = 8073;                 // 0: one the system picks
};

// False with `error` set ("'x:80': the address must be an IPv4 or IPv6 address").
bool ParseListenAddress(std::string_view text, ListenAddress& address, std::string& error);

// "http://127.0.0.1:8073/", "http://[::1]:8073/".
std::string UrlOf(const ListenAddress& address);

}  // namespace orvex::web
