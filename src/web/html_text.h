// Text into HTML and into URLs: what the pages need to show a record's
// words (a label, a source's name) as words, whatever they hold.
#pragma once

#include <string>
#include <string_view>

namespace orvex::web {

// &, <, >, " and ' as character references.
std::string HtmlEscape(std::string_view text);
// Every byte but letters, digits and "-._~" as %XX.
std::string UrlEncode(std::string_view text);

}  // namespace orvex::web
