// Talking HTTP to the web view as a client on a plain socket would: the
// request goes out byte for byte as the test writes it (no client library
// tidies a path up), the whole answer is read until the server closes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>

namespace orvex::test {

// A connection to 127.0.0.1:port, or -1.
inline int ConnectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads an answer: up to the end of its headers, then its Content-Length
// (none after HEAD), or until the server closes.
inline std::string ReceiveReply(int fd, bool head) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::string lower = bytes.substr(0, end);
      for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::size_t length = lower.find("\r\ncontent-length:");
      if (head) return bytes;
      if (length != std::string::npos &&
          bytes.size() >= end + 4 + std::stoul(lower.substr(length + 17)))
        return bytes;
    }
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

struct HttpReply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
  }
};

inline HttpReply ParseReply(const std::string& bytes) {
  HttpReply reply;
  const std::size_t end = bytes.find("\r\n\r\n");
  if (bytes.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return reply;
  reply.status = std::stoi(bytes.substr(9, 3));
  std::size_t line = bytes.find("\r\n") + 2;
  while (line < end) {
    const std::size_t next = bytes.find("\r\n", line);
    const std::string text = bytes.substr(line, next - line);
    const std::size_t colon = text.find(':');
    std::string name = text.substr(0, colon);
    for (char& c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    reply.headers[name] = text.substr(text.find_first_not_of(' ', colon + 1));
    line = next + 2;
  }
  reply.body = bytes.substr(end + 4);
  return reply;
}

// Sends `request` as it is and reads the answer.
inline HttpReply Exchange(int port, const std::string& request) {
  const int fd = ConnectTo(port);
  if (fd < 0) return {};
  SendAll(fd, request);
  const std::string bytes = ReceiveReply(fd, request.rfind("HEAD ", 0) == 0);
  ::close(fd);
  return ParseReply(bytes);
}

inline HttpReply Request(int port, const std::string& method, const std::string& target) {
  return Exchange(
      port, method + " " + target + " HTTP/1.1\r\nHost: station\r\nConnection: close\r\n\r\n");
}

inline HttpReply Get(int port, const std::string& target) {
  return Request(port, "GET", target);
}

}  // namespace orvex::test
