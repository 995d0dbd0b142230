#include "settings/buffer_path.h"

namespace orvex {
namespace {

// ASCII only, whatever the locale says.
bool EndsADirectoryName(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
}

}  // namespace

std::string NormaliseBufferPath(std::string_view path) {
  std::string result(path);
  if (!result.empty() && EndsADirectoryName(result.back())) result += '/';
  return result;
}

}  // namespace orvex
