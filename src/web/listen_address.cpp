/*
 * Turns ADDR:PORT text into a host and a port, and a host and port back into a URL. Parsing cuts
 * the text in two, checks the port and then the host, and fills the caller's address only when
 * both have passed, so a failed call changes nothing but the error text.
 */
#include "web/listen_address.h"

#include <arpa/inet.h>

#include <charconv>

namespace orvex::web {
namespace {

constexpr int kMaxPort = 65535;

bool IsIpv4(const std::string& host) {
  in_addr address{};
  return ::inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool IsIpv6(const std::string& host) {
  in6_addr address{};
  return ::inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

}  // namespace

bool ParseListenAddress(std::string_view text, ListenAddress& address, std::string& error) {
  const std::string quoted = "'" + std::string(text) + "'";
  // The last colon is the cut, because an IPv6 host has colons of its own: "[::1]:8073" gives
  // "[::1]" and "8073".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    error = quoted + ": give ADDR:PORT, such as 127.0.0.1:8073";
    return false;
  }
  std::string_view host = text.substr(0, colon);
  const std::string_view port_text = text.substr(colon + 1);
  int port = -1;
  const auto [end, result] =
      std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The end check catches "80x", where parsing stops at the x; the range check catches "-1" and
  // "70000", which both parse as an int.
  if (port_text.empty() || result != std::errc() || end != port_text.data() + port_text.size() ||
      port < 0 || port > kMaxPort) {
    error = quoted + ": the port must be a number from 0 to 65535";
    return false;
  }
  ListenAddress read;
  read.port = port;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    read.host = host.substr(1, host.size() - 2);
    if (!IsIpv6(read.host)) {
      error = quoted + ": not an IPv6 address in brackets";
      return false;
    }
  } else {
    read.host = host;
    if (read.host != "localhost" && !IsIpv4(read.host)) {
      error = quoted + ": the address must be an IPv4 address, [IPv6] or localhost";
      return false;
    }
  }
  address = std::move(read);
  return true;
}

std::string UrlOf(const ListenAddress& address) {
  // The host is held without brackets, so a colon in it marks IPv6.
  const bool v6 = address.host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + address.host + "]" : address.host) + ":" +
         std::to_string(address.port) + "/";
}

}  // namespace orvex::web
