#include "platform/text/tilde_text.h"

namespace orvex::text {
namespace {

constexpr char kToggle = '~';

}  // namespace

std::vector<TildeRun> TildeRuns(std::string_view text) {
  std::vector<TildeRun> runs;
  bool highlight = false;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != kToggle) {
      ++i;
      continue;
    }
    runs.push_back({text.substr(start, i - start), highlight});
    highlight = !highlight;
    // The character after the toggle belongs to the new run, even a "~".
    start = i + 1;
    i += 2;
  }
  runs.push_back({text.substr(std::min(start, text.size())), highlight});
  return runs;
}

}  // namespace orvex::text
